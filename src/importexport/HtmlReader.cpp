/*
 * Turns the bytes of an HTML file into a page document. Read checks the size, decodes the bytes to
 * text, parses that text in a temporary document and moves the result into the caller's document.
 * Last, the anchor names found in the character formats of that document become paragraph
 * checkpoints.
 */
#include "importexport/HtmlReader.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <map>

#include "editor/PageCheckpoints.h"
#include "importexport/CharFormatRewrite.h"
#include "importexport/LocalResourceDocument.h"
#include "importexport/TextDecoding.h"

namespace qlx {

namespace {

// The charset a <meta charset> or <meta http-equiv content> declares within
// the first KiB, lower-cased; empty when none does.
QString DeclaredCharset(QByteArrayView AHtml) {
  static const QRegularExpression meta(
      QStringLiteral(R"(<meta\b[^>]*?charset\s*=\s*["']?\s*([A-Za-z0-9._:-]+))"),
      QRegularExpression::CaseInsensitiveOption);
  // Latin-1 maps each byte to one character, so the ASCII tag can be searched for before the
  // encoding is known.
  const QString head = QString::fromLatin1(AHtml.first(qMin<qsizetype>(AHtml.size(), 1024)));
  const QRegularExpressionMatch match = meta.match(head);
  return match.hasMatch() ? match.captured(1).toLower() : QString();
}

}  // namespace

QString DecodeHtml(QByteArrayView AHtml) {
  if (AHtml.startsWith("\xEF\xBB\xBF") || AHtml.startsWith("\xFF\xFE") || AHtml.startsWith("\xFE\xFF"))
    return DecodeText(AHtml);
  const QString charset = DeclaredCharset(AHtml);
  // Browsers read Latin-1 and ASCII declarations as Windows-1252.
  if (charset == QLatin1String("windows-1252") || charset == QLatin1String("iso-8859-1") ||
      charset == QLatin1String("latin1") || charset == QLatin1String("us-ascii") || charset == QLatin1String("cp1252"))
    return DecodeWindows1252(AHtml);
  if (!charset.isEmpty()) {
    QStringDecoder decoder(charset.toLatin1().constData(), QStringConverter::Flag::Stateless);
    // An unknown charset name gives an invalid decoder, and the bytes then go to DecodeText as if
    // none were declared.
    if (decoder.isValid()) return decoder.decode(AHtml);
  }
  return DecodeText(AHtml);
}

void AnchorNamesToCheckpoints(QTextDocument& ADocument) {
  std::map<int, QString> firstNames;  // block number -> the first anchor name in it
  RewriteCharFormats(ADocument, [&](const QTextBlock& ABlock, QTextCharFormat& AFormat) {
    const QStringList names = AFormat.anchorNames();
    if (names.isEmpty()) return false;
    // emplace keeps an entry that already exists, so later names in the same block are dropped.
    firstNames.emplace(ABlock.blockNumber(), names.first());
    AFormat.setAnchorNames({});
    // An anchor with both a name and an href stays a link; one with only a name becomes plain
    // text.
    if (AFormat.anchorHref().isEmpty()) AFormat.setAnchor(false);
    return true;
  });
  for (const auto& [number, name] : firstNames) {
    const QTextBlock block = ADocument.findBlockByNumber(number);
    QTextBlockFormat format = block.blockFormat();
    // A checkpoint the paragraph already has wins over the anchor name.
    if (!format.stringProperty(kCheckpointProperty).isEmpty()) continue;
    format.setProperty(kCheckpointProperty, name);
    QTextCursor(block).setBlockFormat(format);
  }
}

bool HtmlReader::Read(QByteArrayView AHtml, const QString& ABaseFolder, QTextDocument& ADocument, QString* AError) {
  if (AHtml.size() > kMaxHtmlBytes) {
    if (AError) *AError = QStringLiteral("The HTML file is larger than %1 MB.").arg(kMaxHtmlBytes >> 20);
    return false;
  }
  // ADocument is not touched before this point, so a refused file leaves it as it was.
  TLocalResourceDocument parsed(ABaseFolder);
  parsed.setHtml(DecodeHtml(AHtml));
  parsed.MoveInto(ADocument);
  AnchorNamesToCheckpoints(ADocument);
  return true;
}

}  // namespace qlx
