#pragma once

#include <QString>
#include <QTextDocument>
#include <QUrl>

namespace qlx {

// A document for parsing foreign HTML or Markdown: the pictures it names are
// read only from files inside its base folder (or from small data: URLs);
// nothing is fetched from the network and no other resource is loaded, so a
// hostile page can neither reach out nor read files elsewhere on the disk.
class TLocalResourceDocument : public QTextDocument {
 public:
  // Largest picture read from a file or a data: URL.
  static constexpr qint64 kMaxPictureBytes = 32LL << 20;

  explicit TLocalResourceDocument(const QString& ABaseFolder);

  // Moves the parsed content into ATarget (cleared first): the text with its
  // formats, the title, and the pictures that could be read; an image whose
  // picture is missing or unreadable is left out.
  void MoveInto(QTextDocument& ATarget);

 protected:
  QVariant loadResource(int AType, const QUrl& AName) override;

 private:
  QByteArray PictureBytes(const QUrl& AName) const;
  QByteArray LocalFileBytes(const QString& APath) const;

  QString FBaseFolder;  // canonical, empty when it does not exist
};

}  // namespace qlx
