/*
 * Loads the pinned entries, the recent files and the recent folders from numbered keys, one
 * section per list, and saves them again. The constructor fills all three lists, the changing
 * methods work on these copies and set FChanged, and the destructor writes every list back if that
 * flag is set. The settings object is held by reference, so it has to outlive the list object. New
 * entries go to the front.
 */
#include "config/TMRUList.h"

#include <QDir>

#include "config/IniFile.h"

namespace qlx {

namespace {

constexpr QStringView kFavoriteSection = u"Favorite";
constexpr QStringView kFileSection = u"MRU";
constexpr QStringView kFolderSection = u"MRUFolder";
constexpr QStringView kFavoritePrefix = u"Fav";
constexpr QStringView kRecentPrefix = u"MRU";
constexpr QChar kFolderMark = u'*';

// The values of AKey + AFirst, AKey + AFirst + 1, … up to the first empty one.
QStringList ReadNumbered(const IniFile& AIni, QStringView ASection, QStringView AKey, int AFirst) {
  QStringList values;
  for (int i = AFirst;; ++i) {
    const QString value = AIni.ReadString(ASection, AKey.toString() + QString::number(i));
    if (value.isEmpty()) return values;
    values << value;
  }
}

void WriteNumbered(IniFile& AIni, QStringView ASection, QStringView AKey, int AFirst, const QStringList& AValues) {
  // The section is emptied first: after a list shrinks from five entries to three, MRU4 and MRU5
  // would otherwise remain and be read back.
  AIni.EraseSection(ASection);
  for (int i = 0; i < AValues.size(); ++i) AIni.WriteString(ASection, AKey.toString() + QString::number(AFirst + i), AValues[i]);
}

void RemoveEqual(QStringList& AList, const QString& AEntry) {
  // Runs from the end so that a removal does not shift the entries still to be checked.
  for (qsizetype i = AList.size() - 1; i >= 0; --i)
    if (AList[i].compare(AEntry, Qt::CaseInsensitive) == 0) AList.removeAt(i);
}

void MoveToTop(QStringList& AList, const QString& AEntry) {
  RemoveEqual(AList, AEntry);
  AList.prepend(AEntry);
}

// The folder of a file: its path up to and including the last separator.
QString FolderOf(const QString& AFileName) {
  const QString path = QDir::fromNativeSeparators(AFileName);
  // For /home/notes/a.txt the last separator is at 11, so left(12) gives /home/notes/. Without a
  // separator lastIndexOf gives -1 and the result is empty.
  return path.left(path.lastIndexOf(u'/') + 1);
}

}  // namespace

TMRUList::TMRUList(IniFile& AIni) : FIni(AIni) {
  for (const QString& value : ReadNumbered(FIni, kFavoriteSection, kFavoritePrefix, 0)) {
    // A leading mark means a pinned folder; it is cut off here and put back by the destructor.
    const bool folder = value.startsWith(kFolderMark);
    FPinList.append({folder ? value.mid(1) : value, folder});
  }
  FFileList = ReadNumbered(FIni, kFileSection, kRecentPrefix, 1);
  FFolderList = ReadNumbered(FIni, kFolderSection, kRecentPrefix, 1);
}

TMRUList::~TMRUList() {
  if (!FChanged) return;
  QStringList favorites;
  for (const TPin& pin : FPinList) favorites << (pin.IsFolder ? QString(kFolderMark) + pin.Path : pin.Path);
  WriteNumbered(FIni, kFavoriteSection, kFavoritePrefix, 0, favorites);
  WriteNumbered(FIni, kFileSection, kRecentPrefix, 1, FFileList);
  WriteNumbered(FIni, kFolderSection, kRecentPrefix, 1, FFolderList);
  FIni.UpdateFile();
}

bool TMRUList::IsPinned(const QString& APath) const {
  for (const TPin& pin : FPinList)
    if (pin.Path.compare(APath, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void TMRUList::Add(const QString& AFileName) {
  MoveToTop(FFileList, AFileName);
  MoveToTop(FFolderList, FolderOf(AFileName));
  FChanged = true;
}

void TMRUList::AddFolder(const QString& AFolderName) {
  MoveToTop(FFolderList, AFolderName);
  FChanged = true;
}

void TMRUList::Pin(const QString& APath, bool AIsFolder) {
  // An equal entry goes first, so pinning a path again moves it to the top with the new folder
  // flag.
  UnPin(APath);
  FPinList.prepend({APath, AIsFolder});
  FChanged = true;
}

void TMRUList::UnPin(const QString& APath) {
  for (qsizetype i = FPinList.size() - 1; i >= 0; --i)
    if (FPinList[i].Path.compare(APath, Qt::CaseInsensitive) == 0) FPinList.removeAt(i);
  FChanged = true;
}

void TMRUList::Remove(const QString& APath) {
  UnPin(APath);
  RemoveEqual(FFileList, APath);
  RemoveEqual(FFolderList, APath);
  FChanged = true;
}

void TMRUList::RemoveFolder(const QString& AFolderName) {
  RemoveEqual(FFolderList, AFolderName);
  FChanged = true;
}

QString TMRUList::AcceleratorPrefix(int APosition) {
  if (APosition < 9) return QStringLiteral("&%1 ").arg(APosition + 1);
  if (APosition == 9) return QStringLiteral("&0 ");
  // Positions 10 to 35 become letters: 10 + 55 is 65, the code of A, and 35 + 55 is 90, the code
  // of Z.
  if (APosition < 36) return QStringLiteral("&%1 ").arg(QChar(char16_t(APosition + 55)));
  return QStringLiteral(" ");
}

}  // namespace qlx
