#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

class QTextDocument;

namespace qlx {

// One picture of an exported page, to be written beside it.
struct TPictureFile {
  QString RelativePath;  // "<folder>/image1.png", relative to the page's folder
  QByteArray Bytes;
};

// Gives the pictures of a document file names in one folder beside the
// exported page: image1.png, image2.jpg ... in the order they are asked for,
// one file per image resource however often the page shows it.
class TPictureFiles {
 public:
  TPictureFiles(const QTextDocument& ADocument, const QString& AFolderName);

  // The relative path of the picture of the image resource AImageName; empty
  // when the document holds no readable picture by that name.
  QString PathOf(const QString& AImageName);

  const std::vector<TPictureFile>& Files() const { return FFiles; }

 private:
  const QTextDocument& FDocument;
  QString FFolderName;
  std::map<QString, QString> FPaths;
  std::vector<TPictureFile> FFiles;
};

// The folder for the pictures of the page file APagePath: its name without
// extension followed by "_files".
QString PictureFolderName(const QString& APagePath);

// Writes the pictures beside the page file APagePath (their folder created
// when missing); false with a message in AError when one cannot be written.
bool WritePictureFiles(const QString& APagePath, const std::vector<TPictureFile>& APictures, QString* AError);

// A relative picture path as it is written in a link (each part percent-encoded).
QString PictureUrl(const QString& ARelativePath);

}  // namespace qlx
