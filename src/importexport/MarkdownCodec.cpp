/*
 * Converts between Markdown bytes and pages held in a QTextDocument. Reading parses into a
 * TLocalResourceDocument, which limits where pictures are loaded from, and then moves the result
 * into the caller's document. Writing edits the formats of a copy and lets Qt print that as
 * Markdown.
 */
#include "importexport/MarkdownCodec.h"

#include <QTextDocument>

#include <memory>

#include "importexport/CharFormatRewrite.h"
#include "importexport/LocalResourceDocument.h"
#include "importexport/TextDecoding.h"

namespace qlx {

void ReadMarkdown(QByteArrayView AMarkdown, const QString& ABaseFolder, QTextDocument& ADocument) {
  TLocalResourceDocument parsed(ABaseFolder);
  parsed.setMarkdown(DecodeText(AMarkdown), QTextDocument::MarkdownDialectGitHub);
  parsed.MoveInto(ADocument);
}

TMarkdownPage WriteMarkdown(const QTextDocument& ADocument, const TLinkResolver& AResolver,
                            const QString& APictureFolder) {
  // Names and links are changed for the export only, so the caller's document stays as it is.
  const std::unique_ptr<QTextDocument> copy(ADocument.clone());
  TPictureFiles pictures(ADocument, APictureFolder);
  RewriteCharFormats(*copy, [&](const QTextBlock&, QTextCharFormat& AFormat) {
    if (AFormat.isImageFormat()) {
      QTextImageFormat image = AFormat.toImageFormat();
      image.setName(PictureUrl(pictures.PathOf(image.name())));
      AFormat = image;
      return true;
    }
    if (!AFormat.isAnchor() || AFormat.anchorHref().isEmpty()) return false;
    const QString target = AResolver(AFormat.anchorHref());
    if (target.isEmpty()) {  // the Markdown writer writes any format with a target as a link
      AFormat.clearProperty(QTextFormat::AnchorHref);
      AFormat.clearProperty(QTextFormat::IsAnchor);
    } else {
      AFormat.setAnchorHref(target);
    }
    return true;
  });
  RemoveImages(*copy, [](const QString& AName) { return AName.isEmpty(); });  // no picture to write
  // Files() is asked last, after the rewrite has put each image's name through PathOf.
  return {copy->toMarkdown(QTextDocument::MarkdownDialectGitHub).toUtf8(), pictures.Files()};
}

}  // namespace qlx
