#pragma once

#include <QMimeData>
#include <QPointer>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <memory>

// Clipboard and drag data of an editor selection: the selection as a page
// (for our own editors, which keep every format), as HTML and as plain text
// (for other programs). Each form is made only when it is asked for, so
// selecting text in a large page costs nothing until something is pasted.
class TPageMimeData : public QMimeData {
  Q_OBJECT

 public:
  // `source` is the document the selection comes from; its images go along
  // with the page form while it exists.
  TPageMimeData(const QTextDocumentFragment& fragment, const QTextDocument* source);
  ~TPageMimeData() override;

  QStringList formats() const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  const QTextDocument& SelectionDocument() const;

  QTextDocumentFragment FFragment;
  QPointer<const QTextDocument> FSource;
  mutable std::unique_ptr<QTextDocument> FDocument;
};

// The image names that the formats of `document` hold (images and
// background images), each once.
QStringList ImageNames(const QTextDocument& document);
// Gives `to` the images of `from` that `names` name.
void CopyImageResources(const QTextDocument& from, QTextDocument& to, const QStringList& names);
