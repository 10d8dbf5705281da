#pragma once

#include <QHash>
#include <QString>
#include <QTextFormat>
#include <QTextListFormat>

#include <optional>
#include <vector>

class QXmlStreamReader;

namespace qlx {

// The paragraph properties a DOCX paragraph or paragraph style sets.
struct TDocxParagraphProperties {
  QString StyleId;
  QTextBlockFormat Format;  // alignment, indents
  int NumberingId = -1;     // -1: not set, 0: numbering switched off
  int NumberingLevel = 0;
  int OutlineLevel = -1;  // 0..8 for headings
};

// Reads <w:pPr> (the reader on its start element) into AProperties.
void ReadParagraphProperties(QXmlStreamReader& AReader, TDocxParagraphProperties& AProperties);
// Reads <w:rPr> into AFormat; ACharacterStyle receives <w:rStyle>.
void ReadRunProperties(QXmlStreamReader& AReader, QTextCharFormat& AFormat, QString* ACharacterStyle = nullptr);
// Hidden text (<w:vanish/>) is marked with this property of the run format.
inline constexpr int kDocxHiddenProperty = QTextFormat::UserProperty + 0x4B51;

// The styles (word/styles.xml) and numbering definitions
// (word/numbering.xml) of a Word document, with inheritance resolved.
class TDocxStyles {
 public:
  // Reading is lenient: a damaged part gives fewer styles, never a failure.
  void ReadStyles(const QByteArray& AXml);
  void ReadNumbering(const QByteArray& AXml);

  // The run format of a paragraph or character style (its base styles
  // merged in); the document's default paragraph style adds nothing.
  QTextCharFormat RunFormat(const QString& AStyleId) const;
  // The paragraph properties of a paragraph style with its base styles.
  TDocxParagraphProperties ParagraphProperties(const QString& AStyleId) const;
  // The heading level (1..6) of a paragraph style, 0 for none.
  int HeadingLevel(const QString& AStyleId) const;

  // The list format of a numbering level; nothing when the numbering is
  // unknown or shows no number.
  std::optional<QTextListFormat> ListFormat(int ANumberingId, int ALevel) const;

 private:
  struct TStyle {
    QString BasedOn;
    QString Name;
    bool IsDefault = false;
    TDocxParagraphProperties Paragraph;
    QTextCharFormat Run;
  };
  struct TLevel {
    QString NumberFormat;
  };
  // The chain of a style and its bases, the style itself last.
  std::vector<const TStyle*> Chain(const QString& AStyleId) const;

  QHash<QString, TStyle> FStyles;
  QHash<QString, QHash<int, TLevel>> FAbstractNumberings;  // abstract id -> level -> level
  QHash<int, QString> FNumberings;                          // numbering id -> abstract id
};

}  // namespace qlx
