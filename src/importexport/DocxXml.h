#pragma once

#include <QString>
#include <QXmlStreamReader>

// Small helpers for reading WordprocessingML with QXmlStreamReader. Elements
// and attributes are matched by local name, so both the transitional and the
// strict namespaces read alike.
namespace qlx::docxxml {

// The value of the attribute with local name ALocalName, empty when absent.
inline QString Attribute(const QXmlStreamReader& AReader, QLatin1String ALocalName) {
  for (const QXmlStreamAttribute& attribute : AReader.attributes())
    if (attribute.name() == ALocalName) return attribute.value().toString();
  return {};
}

// An on/off property (<w:b/>, <w:b w:val="0"/>): on unless its value says off.
inline bool IsOn(const QXmlStreamReader& AReader) {
  const QString value = Attribute(AReader, QLatin1String("val")).toLower();
  return value != QLatin1String("0") && value != QLatin1String("false") && value != QLatin1String("off") &&
         value != QLatin1String("none");
}

// Twentieths of a point (twips) as pixels at 96 per inch.
inline qreal TwipsToPixels(const QString& ATwips) { return ATwips.toDouble() / 15.0; }

}  // namespace qlx::docxxml
