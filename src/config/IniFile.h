#pragma once

#include "common/IniText.h"
#include "config/SettingKey.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace qlx {

// An INI file with profile-file semantics: section and key names are matched
// without regard to case (and without surrounding blanks), values are kept
// verbatim, a repeated section or key keeps its first occurrence, and lines
// that are not a section header or a key=value pair are skipped, so a damaged
// file still yields every valid line it holds.
//
// The file is read once when the object is created. Writes change the
// in-memory content at once and are recorded; UpdateFile (also run by the
// destructor) writes them to the file. It first reads the file again and
// applies the recorded changes to that, so another running instance's
// changes to other keys are kept, and then replaces the file atomically.
//
// A read-only file is never written: when the file is read-only at start-up,
// turns read-only later, cannot be read, or a write fails, the object becomes
// read-only for the rest of its life. Reads and in-memory writes keep working
// and nothing is reported; the program just runs with settings it cannot keep.
class IniFile {
 public:
  explicit IniFile(const QString& fileName);
  virtual ~IniFile();

  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const QString& FileName() const { return FFileName; }
  bool IsReadOnly() const { return FReadOnly; }
  // Recorded changes not yet written to the file.
  bool IsModified() const { return !FJournal.empty(); }

  // Writes the recorded changes; true when the file now holds them. Returns
  // false, and turns the object read-only, when the file is read-only or the
  // write failed.
  bool UpdateFile();

  // --- Reading. A missing key, or a value that is not of the asked type,
  // gives the default.
  QString ReadString(QStringView section, QStringView key, const QString& defaultValue = {}) const;
  // Decimal with an optional sign, or hexadecimal after "0x" or "$"; 32 bits.
  int ReadInteger(QStringView section, QStringView key, int defaultValue) const;
  // An integer, non-zero meaning true; "true" and "false" are accepted too.
  bool ReadBool(QStringView section, QStringView key, bool defaultValue) const;
  // A decimal number with "." or "," as separator; never NaN or infinite.
  double ReadFloat(QStringView section, QStringView key, double defaultValue) const;
  QDateTime ReadDateTime(QStringView section, QStringView key, const QDateTime& defaultValue) const;
  // A colour value written as a signed (or unsigned) 32-bit integer.
  TColorRef ReadColor(QStringView section, QStringView key, TColorRef defaultValue) const;

  // --- Writing. A key is not written when its name is empty, contains "=" or
  // a line break, or starts with "[" or ";"; nor when the section name
  // contains "]" or a line break. Line breaks in a value become spaces. Such
  // text could not be read back as written and would break up the file.
  void WriteString(QStringView section, QStringView key, QStringView value);
  void WriteInteger(QStringView section, QStringView key, int value);
  void WriteBool(QStringView section, QStringView key, bool value);
  void WriteFloat(QStringView section, QStringView key, double value);
  void WriteDateTime(QStringView section, QStringView key, const QDateTime& value);
  void WriteColor(QStringView section, QStringView key, TColorRef value);

  // The write-if-different rule: when the value equals the default (strings
  // exactly, numbers as numbers) the key is deleted, otherwise written. So the
  // file holds only settings that differ from their defaults.
  void WriteStringDefault(QStringView section, QStringView key, QStringView defaultValue,
                          QStringView value);
  void WriteIntegerDefault(QStringView section, QStringView key, int defaultValue, int value);
  void WriteBoolDefault(QStringView section, QStringView key, bool defaultValue, bool value);
  void WriteFloatDefault(QStringView section, QStringView key, double defaultValue, double value);
  void WriteColorDefault(QStringView section, QStringView key, TColorRef defaultValue,
                         TColorRef value);

  // --- Typed keys: read with, and write against, the key's own default.
  bool Read(const TBoolKey& key) const { return ReadBool(key.Section, key.Name, key.Default); }
  int Read(const TIntKey& key) const { return ReadInteger(key.Section, key.Name, key.Default); }
  TColorRef Read(const TColorKey& key) const {
    return ReadColor(key.Section, key.Name, key.Default);
  }
  double Read(const TFloatKey& key) const { return ReadFloat(key.Section, key.Name, key.Default); }
  QString Read(const TStringKey& key) const {
    return ReadString(key.Section, key.Name, key.Default.toString());
  }
  QDateTime Read(const TDateTimeKey& key) const {
    return ReadDateTime(key.Section, key.Name, QDateTime::currentDateTime());
  }
  QStringList Read(const TListKey& key) const { return ReadStringList(key.Section, key.Prefix); }

  void WriteDefault(const TBoolKey& key, bool value) {
    WriteBoolDefault(key.Section, key.Name, key.Default, value);
  }
  void WriteDefault(const TIntKey& key, int value) {
    WriteIntegerDefault(key.Section, key.Name, key.Default, value);
  }
  void WriteDefault(const TColorKey& key, TColorRef value) {
    WriteColorDefault(key.Section, key.Name, key.Default, value);
  }
  void WriteDefault(const TFloatKey& key, double value) {
    WriteFloatDefault(key.Section, key.Name, key.Default, value);
  }
  void WriteDefault(const TStringKey& key, QStringView value) {
    WriteStringDefault(key.Section, key.Name, key.Default, value);
  }
  void Write(const TDateTimeKey& key, const QDateTime& value) {
    WriteDateTime(key.Section, key.Name, value);
  }
  void Write(const TListKey& key, const QStringList& strings) {
    WriteStringList(key.Section, key.Prefix, strings);
  }

  // --- Structure.
  bool SectionExists(QStringView section) const;
  bool ValueExists(QStringView section, QStringView key) const;
  QStringList ReadSections() const;
  // The key names of a section, in file order.
  QStringList ReadSection(QStringView section) const;
  // The section's entries as "key=value" lines, in file order.
  QStringList ReadSectionValues(QStringView section) const;
  void EraseSection(QStringView section);
  // Deleting the last key of a section removes the section.
  void DeleteKey(QStringView section, QStringView key);

  // --- Lists.
  // String lists: <Prefix>0, <Prefix>1, ... each holding one entry in single
  // quotes with embedded quotes doubled. Reading stops at the first key that
  // is missing or empty after unquoting, and after kMaxListRead entries.
  // Writing deletes <Prefix>0, <Prefix>1, ... as long as they exist, then
  // writes the first kMaxListWrite entries.
  static constexpr int kMaxListRead = 50;
  static constexpr int kMaxListWrite = 20;
  QStringList ReadStringList(QStringView section, QStringView prefix) const;
  void WriteStringList(QStringView section, QStringView prefix, const QStringList& strings);

  // Section lists: objects stored one per section <Prefix>0, <Prefix>1, ...
  // Erases those sections as long as the next one exists.
  void EraseSectionList(QStringView prefix);

  // The single-quoted form of string-list entries. Unquoting text that does
  // not start with a quote, or whose closing quote is missing, returns it as is.
  static QString QuotedString(QStringView text);
  static QString DequotedString(QStringView text);

 protected:
  // Marks the object read-only for the rest of its life.
  void SetReadOnly() { FReadOnly = true; }

 private:
  template <typename T, typename V>
  void WriteIfDifferent(QStringView section, QStringView key, const T& defaultValue, const T& value,
                        void (IniFile::*write)(QStringView, QStringView, V));
  enum class TChangeKind { ckWrite, ckDeleteKey, ckEraseSection };
  struct TChange {
    TChangeKind Kind;
    QString Section;
    QString Key;
    QString Value;
  };

  static void Apply(const TChange& change, TMemIniText& text);
  void Record(TChange change);

  QString FFileName;
  TMemIniText FText;
  std::vector<TChange> FJournal;
  bool FReadOnly = false;
};

}  // namespace qlx
