/*
 * Hands out an editor selection in the form a paste target asks for, and does the conversion at
 * that moment. HTML and plain text come straight from the kept fragment; the page form goes
 * through a private document that is built on the first request and reused after that.
 */
#include "editor/widget/TPageMimeData.h"

#include <QTextCursor>
#include <QUrl>

#include "editor/PageFormat.h"
#include "editor/widget/TPageEditor.h"

namespace {

const QString kHtmlType = QStringLiteral("text/html");
const QString kTextType = QStringLiteral("text/plain");

}  // namespace

TPageMimeData::TPageMimeData(const QTextDocumentFragment& fragment, const QTextDocument* source)
    : FFragment(fragment), FSource(source) {}

TPageMimeData::~TPageMimeData() = default;

QStringList TPageMimeData::formats() const {
  return {QString::fromLatin1(TPageEditor::kPageMimeType), kHtmlType, kTextType};
}

QVariant TPageMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
  if (mimeType == QLatin1String(TPageEditor::kPageMimeType))
    return qlx::WritePage(SelectionDocument());
  if (mimeType == kHtmlType) return FFragment.toHtml();
  if (mimeType == kTextType) return FFragment.toPlainText();
  return QMimeData::retrieveData(mimeType, type);
}

const QTextDocument& TPageMimeData::SelectionDocument() const {
  if (!FDocument) {
    FDocument = std::make_unique<QTextDocument>();
    // The fragment goes in first, because ImageNames looks for names in the formats of the filled
    // copy. FSource is null by now if the source document was destroyed, and the page is then
    // written without copying its images.
    QTextCursor(FDocument.get()).insertFragment(FFragment);
    if (FSource) CopyImageResources(*FSource, *FDocument, ImageNames(*FDocument));
  }
  return *FDocument;
}

QStringList ImageNames(const QTextDocument& document) {
  QStringList names;
  const auto add = [&names](const QString& name) {
    if (!name.isEmpty() && !names.contains(name)) names.append(name);
  };
  const QList<QTextFormat> formats = document.allFormats();
  for (const QTextFormat& format : formats) {
    if (format.isImageFormat()) add(format.toImageFormat().name());
    if (format.hasProperty(QTextFormat::BackgroundImageUrl))
      add(format.property(QTextFormat::BackgroundImageUrl).toString());
  }
  return names;
}

void CopyImageResources(const QTextDocument& from, QTextDocument& to, const QStringList& names) {
  for (const QString& name : names) {
    const QUrl url(name);
    const QVariant image = from.resource(QTextDocument::ImageResource, url);
    // A name that `from` cannot resolve is skipped, and `to` stays as it was for that name.
    if (image.isValid()) to.addResource(QTextDocument::ImageResource, url, image);
  }
}
