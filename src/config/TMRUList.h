#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qlx {

class IniFile;

// The recent notes files and folders and the favourites, kept in the global
// settings file (sections Favorite, MRU and MRUFolder). An object lives for
// one operation: it reads the lists when made and writes them back, when
// changed, when it goes. Entries compare without regard to case; no list has
// a length limit.
class TMRUList {
 public:
  struct TPin {
    QString Path;
    bool IsFolder = false;
  };

  explicit TMRUList(IniFile& AIni);
  ~TMRUList();
  TMRUList(const TMRUList&) = delete;
  TMRUList& operator=(const TMRUList&) = delete;

  const QStringList& FileList() const { return FFileList; }
  const QStringList& FolderList() const { return FFolderList; }
  const QList<TPin>& PinList() const { return FPinList; }
  bool IsPinned(const QString& APath) const;

  // The file at the top of the recent files and its folder (with its
  // trailing separator) at the top of the recent folders.
  void Add(const QString& AFileName);
  void AddFolder(const QString& AFolderName);
  void Pin(const QString& APath, bool AIsFolder);
  void UnPin(const QString& APath);
  void Remove(const QString& APath);
  // Takes a folder off the recent folders only: a favourite of the same path
  // stays pinned.
  void RemoveFolder(const QString& AFolderName);

  // The accelerator prefix of the entry at APosition of the Open command's
  // list: "&1 " … "&9 ", "&0 ", "&A " … "&Z ", then a single space.
  static QString AcceleratorPrefix(int APosition);

 private:
  IniFile& FIni;
  QStringList FFileList;
  QStringList FFolderList;
  QList<TPin> FPinList;
  bool FChanged = false;
};

}  // namespace qlx
