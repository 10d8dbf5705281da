/*
 * Runs the whole import of a Word document: open the package, read the styles, numbering and
 * relationships, parse the body into a tree, then build the page from it. The order matters, since
 * parsing already needs the styles and relationships. The package and the tree live in Read until
 * the page is built, because the builder still loads pictures from the one and walks the other.
 */
#include "importexport/DocxReader.h"

#include <QTextDocument>

#include "importexport/DocxBodyParser.h"
#include "importexport/DocxBuilder.h"
#include "importexport/DocxStyles.h"

namespace qlx {

namespace {

const QString kRelationshipsPart = QStringLiteral("word/_rels/document.xml.rels");

}  // namespace

DocxReader::DocxReader(TDocxReadOptions AOptions) : FOptions(AOptions) {}

bool DocxReader::Read(const QByteArray& ADocx, QTextDocument& ADocument, QString* AError) {
  ADocument.clear();
  const auto fail = [&](const QString& AMessage) {
    if (AError) *AError = AMessage;
    // Needed a second time because building may fail halfway, with part of the page already
    // written.
    ADocument.clear();
    return false;
  };
  TZipPackage package(FOptions.Zip);
  QString why;
  if (!package.Open(ADocx, &why)) return fail(QStringLiteral("This is not a Word document (DOCX). %1").arg(why));
  if (!package.Contains(kDocxMainPart))
    return fail(QStringLiteral("This is not a Word document (DOCX): it has no %1.").arg(kDocxMainPart));
  const std::optional<QByteArray> body = package.Read(kDocxMainPart, &why);
  if (!body) return fail(QStringLiteral("The Word document cannot be read: %1.").arg(why));

  // Styles, numbering and relationships that cannot be read leave their
  // formats, lists and links out; the text still reads.
  TDocxStyles styles;
  // No message is asked for here, as a missing part is not an error.
  if (const auto xml = package.Read(QStringLiteral("word/styles.xml"), nullptr)) styles.ReadStyles(*xml);
  if (const auto xml = package.Read(QStringLiteral("word/numbering.xml"), nullptr)) styles.ReadNumbering(*xml);
  TRelationships relationships;
  if (const auto xml = package.Read(kRelationshipsPart, nullptr)) relationships = ReadRelationships(*xml);

  std::vector<TDocxItem> items;
  if (!ParseDocxBody(*body, styles, relationships, FOptions, items, &why))
    return fail(QStringLiteral("The Word document is damaged: %1.").arg(why));
  if (!BuildDocxPage(items, package, styles, FOptions, ADocument, &why))
    return fail(QStringLiteral("The Word document cannot be read: %1.").arg(why));
  return true;
}

}  // namespace qlx
