#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// The private folder opened embedded attachments are written to. It is made
// on first use (readable by its owner only) and removed with everything in
// it by Remove, when the notes file closes.
class TAttachmentFolder {
 public:
  TAttachmentFolder();
  ~TAttachmentFolder();

  // A path in the folder for a file named after AStoredName (made safe as
  // one path component) that no file takes yet: "name_N.ext" when
  // "name.ext" exists. Raises EAttachmentError when the folder cannot be made.
  QString FreeFilePath(const QString& AStoredName);
  bool Exists() const { return FDir != nullptr; }
  // A path in AFolder for a file named AName that no file takes yet:
  // "name_N.ext" when "name.ext" exists.
  static QString FreePathIn(const QString& AFolder, const QString& AName);
  QString Path() const;
  void Remove();

 private:
  std::unique_ptr<QTemporaryDir> FDir;
};
