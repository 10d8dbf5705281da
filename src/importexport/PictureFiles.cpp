/*
 * Names the pictures of an exported page and writes them beside it. TPictureFiles only collects
 * paths and bytes in memory; nothing reaches the disk until WritePictureFiles gets the collected
 * list.
 */
#include "importexport/PictureFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

#include "editor/PageImages.h"

namespace qlx {

namespace {

// The format is read from the bytes, not from the image's name, which may have no extension or a
// wrong one.
QString PictureExtension(const QByteArray& ABytes) {
  QBuffer buffer;
  buffer.setData(ABytes);
  buffer.open(QIODevice::ReadOnly);
  const QString format = QString::fromLatin1(QImageReader::imageFormat(&buffer)).toLower();
  return format == QLatin1String("jpeg") ? QStringLiteral("jpg") : format;
}

}  // namespace

TPictureFiles::TPictureFiles(const QTextDocument& ADocument, const QString& AFolderName)
    : FDocument(ADocument), FFolderName(AFolderName) {}

// The number comes from the files collected so far, so an unreadable picture leaves no gap: a PNG,
// an unreadable resource and a JPEG give image1.png, an empty path and image2.jpg. The empty path
// is remembered as well, so a failed lookup is not repeated.
QString TPictureFiles::PathOf(const QString& AImageName) {
  if (const auto found = FPaths.find(AImageName); found != FPaths.end()) return found->second;
  QByteArray bytes = ImageResourceBytes(FDocument.resource(QTextDocument::ImageResource, QUrl(AImageName)));
  QString path;
  if (!bytes.isEmpty()) {
    path = QStringLiteral("%1/image%2.%3").arg(FFolderName, QString::number(FFiles.size() + 1), PictureExtension(bytes));
    FFiles.push_back({path, std::move(bytes)});
  }
  FPaths.emplace(AImageName, path);
  return path;
}

QString PictureFolderName(const QString& APagePath) {
  return QFileInfo(APagePath).completeBaseName() + QStringLiteral("_files");
}

// Stops at the first failure; pictures already committed stay on disk. An empty list creates no
// folder.
bool WritePictureFiles(const QString& APagePath, const std::vector<TPictureFile>& APictures, QString* AError) {
  const QDir pageFolder = QFileInfo(APagePath).absoluteDir();
  for (const TPictureFile& picture : APictures) {
    const QString path = pageFolder.filePath(picture.RelativePath);
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(picture.Bytes) != picture.Bytes.size() || !file.commit()) {
      if (AError) *AError = QStringLiteral("Cannot write the picture \"%1\": %2").arg(path, file.errorString());
      return false;
    }
  }
  return true;
}

// The slash is left as it is, since it separates folder and file: "my page_files/image1.png"
// becomes "my%20page_files/image1.png".
QString PictureUrl(const QString& ARelativePath) {
  return QString::fromLatin1(QUrl::toPercentEncoding(ARelativePath, "/"));
}

}  // namespace qlx
