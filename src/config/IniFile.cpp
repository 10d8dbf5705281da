/*
 * Keeps settings in memory and merges the changes made to them back into an INI file. Reads take
 * text from FText and fall back to the caller's default when it does not parse. Typed writes turn
 * their value into text and go through WriteString; deletions and section erasures meet them in
 * Record, which changes FText and adds the change to FJournal. UpdateFile replays that journal, in
 * order, on a freshly loaded copy of the file, which then takes the place of FText. Once FReadOnly
 * is set, nothing here clears it.
 */
#include "config/IniFile.h"

#include "common/DateText.h"
#include "config/IniTextFile.h"

#include <QLockFile>
#include <cmath>
#include <limits>
#include <optional>

namespace qlx {

namespace {

// How long a save waits for another instance that is saving the same file.
constexpr int kSaveLockWaitMs = 2000;

bool HasLineBreak(QStringView text) {
  return text.contains(u'\r') || text.contains(u'\n');
}

bool IsWritableSection(QStringView section) { return !HasLineBreak(section); }

bool IsWritableKey(QStringView key) {
  // The emptiness test must come first, because front() needs at least one character.
  return !key.isEmpty() && !key.contains(u'=') && !HasLineBreak(key) && key.front() != u'[' &&
         key.front() != u';';
}

QString SingleLine(QStringView value) {
  QString text = value.toString();
  // The pair is replaced before the single characters, so a Windows line break becomes one space
  // instead of two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  return text;
}

// Decimal with an optional sign, or "0x"/"$" followed by up to eight hex digits.
std::optional<qint64> ParseInteger(QStringView text) {
  text = text.trimmed();
  bool ok = false;
  if (text.startsWith(u'$') || text.startsWith(u"0x", Qt::CaseInsensitive)) {
    const QStringView digits = text.mid(text.startsWith(u'$') ? 1 : 2);
    // toULongLong would take a leading "+" itself, so signs are turned down here; the limit of
    // eight digits keeps the value within 32 bits.
    if (digits.isEmpty() || digits.size() > 8 || digits.front() == u'+' || digits.front() == u'-')
      return std::nullopt;
    // "$FF" gives 255, while "$FFFFFFFF" is read as 4294967295 and comes out of the qint32 cast as
    // -1.
    const qulonglong value = digits.toULongLong(&ok, 16);
    // Hexadecimal spells the 32 bits, as colour values are often written.
    return ok ? std::optional<qint64>(qint32(quint32(value))) : std::nullopt;
  }
  const qlonglong value = text.toLongLong(&ok, 10);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString NumberedName(QStringView prefix, int number) {
  return prefix.toString() + QString::number(number);
}

}  // namespace

// A missing file is no error: FText stays empty, the object stays writable, and a later UpdateFile
// can create the file.
IniFile::IniFile(const QString& fileName) : FFileName(fileName) {
  FReadOnly = IsReadOnlyFile(fileName);
  // A file that exists but cannot be read must not be replaced by the few
  // settings this run would write.
  if (LoadIniTextFile(fileName, FText) == TIniLoadResult::ilUnreadable) FReadOnly = true;
}

// The result of this last save is dropped, so a caller that must know whether the settings were
// kept has to call UpdateFile itself beforehand.
IniFile::~IniFile() { UpdateFile(); }

bool IniFile::UpdateFile() {
  // With nothing recorded the disk is not touched, and the result only tells whether the object is
  // still writable.
  if (FJournal.empty()) return !FReadOnly;
  if (FReadOnly || IsReadOnlyFile(FFileName)) {
    FReadOnly = true;
    return false;
  }
  // When obtained, the lock covers load, replay and save as one step, so another instance taking
  // the same lock cannot save in between and have its changes overwritten. The lock object
  // releases it on every return path.
  QLockFile lock(FFileName + QStringLiteral(".lock"));
  lock.tryLock(kSaveLockWaitMs);  // without the lock the save still goes ahead

  TMemIniText merged;
  if (LoadIniTextFile(FFileName, merged) == TIniLoadResult::ilUnreadable) {
    FReadOnly = true;
    return false;
  }
  // Both texts come from ToText, so only a real change of content counts as a difference. A replay
  // that changes nothing, such as deleting keys that are already absent, then skips the write.
  const QString before = merged.ToText();
  for (const TChange& change : FJournal) Apply(change, merged);
  FJournal.clear();
  const QString after = merged.ToText();
  // From here on, reads also see what other instances had saved, not just this object's own
  // changes.
  FText = std::move(merged);
  if (after == before) return true;
  if (!SaveIniTextFileAtomically(FFileName, after)) {
    FReadOnly = true;
    return false;
  }
  return true;
}

// Serves both FText at the moment of a change and the reloaded file during a save, so the two
// follow the same rules.
void IniFile::Apply(const TChange& change, TMemIniText& text) {
  switch (change.Kind) {
    case TChangeKind::ckWrite:
      text.WriteString(change.Section, change.Key, change.Value);
      break;
    case TChangeKind::ckDeleteKey:
      text.DeleteKey(change.Section, change.Key);
      // A section left without keys goes too, so settings set back to their
      // defaults leave no trace in the file.
      if (text.SectionExists(change.Section) && text.SectionKeys(change.Section).isEmpty())
        text.EraseSection(change.Section);
      break;
    case TChangeKind::ckEraseSection:
      text.EraseSection(change.Section);
      break;
  }
}

// The change is applied before it is moved into the journal, as the move empties it. Journal order
// matters: erasing a section and then writing a key leaves that key, while the reverse leaves
// nothing.
void IniFile::Record(TChange change) {
  Apply(change, FText);
  FJournal.push_back(std::move(change));
}

// --- Reading

QString IniFile::ReadString(QStringView section, QStringView key,
                            const QString& defaultValue) const {
  return FText.ReadString(section, key.trimmed(), defaultValue);
}

// A missing key reads as empty text, which ParseInteger rejects, so it ends at the default just as
// malformed text does. "0xFFFFFFFF" gives -1, but the decimal "4294967295" is out of range and
// gives the default.
int IniFile::ReadInteger(QStringView section, QStringView key, int defaultValue) const {
  const QString text = ReadString(section, key);
  const std::optional<qint64> value = ParseInteger(text);
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
    return defaultValue;
  return int(*value);
}

bool IniFile::ReadBool(QStringView section, QStringView key, bool defaultValue) const {
  const QString text = ReadString(section, key).trimmed();
  if (text.compare(u"true", Qt::CaseInsensitive) == 0) return true;
  if (text.compare(u"false", Qt::CaseInsensitive) == 0) return false;
  // Any other text must be an integer: "2" and "-1" give true, "$0" gives false, and "yes" gives
  // the default.
  const std::optional<qint64> value = ParseInteger(text);
  return value ? *value != 0 : defaultValue;
}

double IniFile::ReadFloat(QStringView section, QStringView key, double defaultValue) const {
  QString text = ReadString(section, key).trimmed();
  bool ok = false;
  // "1,5" fails here and is retried below as "1.5", whereas "1,234.5" holds both characters and
  // gives the default.
  double value = text.toDouble(&ok);
  // A value written where the decimal separator is a comma.
  if (!ok && text.count(u',') == 1 && !text.contains(u'.'))
    value = text.replace(u',', u'.').toDouble(&ok);
  return ok && std::isfinite(value) ? value : defaultValue;
}

QDateTime IniFile::ReadDateTime(QStringView section, QStringView key,
                                const QDateTime& defaultValue) const {
  const QDateTime value = SqlTextToDateTime(ReadString(section, key).trimmed());
  return value.isValid() ? value : defaultValue;
}

TColorRef IniFile::ReadColor(QStringView section, QStringView key, TColorRef defaultValue) const {
  const std::optional<qint64> value = ParseInteger(ReadString(section, key));
  // The upper bound is that of an unsigned value, wider than in ReadInteger, so "4294967295" and
  // "-1" both yield the same 32 bits.
  if (!value || *value < std::numeric_limits<qint32>::min() ||
      *value > qint64(std::numeric_limits<quint32>::max()))
    return defaultValue;
  return TColorRef(quint32(*value));
}

// --- Writing

void IniFile::WriteString(QStringView section, QStringView key, QStringView value) {
  // Trimming comes before the checks, so a key of blanks counts as empty and " ;a" is seen to
  // start with ";". The reading methods trim likewise. A refused name is dropped without telling
  // the caller.
  key = key.trimmed();
  if (!IsWritableSection(section) || !IsWritableKey(key)) return;
  Record({TChangeKind::ckWrite, section.toString(), key.toString(), SingleLine(value)});
}

void IniFile::WriteInteger(QStringView section, QStringView key, int value) {
  WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(QStringView section, QStringView key, bool value) {
  WriteString(section, key, value ? u"1" : u"0");
}

void IniFile::WriteFloat(QStringView section, QStringView key, double value) {
  // A non-finite value leaves the key as it was, since ReadFloat would not accept it back.
  if (!std::isfinite(value)) return;
  // The shortest form that still reads back as the same double is used, so 0.1 is stored as "0.1".
  WriteString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void IniFile::WriteDateTime(QStringView section, QStringView key, const QDateTime& value) {
  if (!value.isValid()) return;
  WriteString(section, key, DateTimeToSqlText(value));
}

void IniFile::WriteColor(QStringView section, QStringView key, TColorRef value) {
  // The 32 bits are written as a signed number: 0xFFFFFFFF becomes "-1", which ReadColor turns
  // back into the same bits.
  WriteString(section, key, QString::number(qint32(value)));
}

// The write-if-different rule: a value equal to its default is not kept.
template <typename T, typename V>
void IniFile::WriteIfDifferent(QStringView section, QStringView key, const T& defaultValue, const T& value,
                               void (IniFile::*write)(QStringView, QStringView, V)) {
  // Merely skipping the write would not do: an earlier, different value would stay in the file and
  // be read instead of the default.
  if (value == defaultValue)
    DeleteKey(section, key);
  else
    (this->*write)(section, key, value);
}

void IniFile::WriteStringDefault(QStringView section, QStringView key, QStringView defaultValue,
                                 QStringView value) {
  WriteIfDifferent(section, key, defaultValue, value, &IniFile::WriteString);
}

void IniFile::WriteIntegerDefault(QStringView section, QStringView key, int defaultValue, int value) {
  WriteIfDifferent(section, key, defaultValue, value, &IniFile::WriteInteger);
}

void IniFile::WriteBoolDefault(QStringView section, QStringView key, bool defaultValue, bool value) {
  WriteIfDifferent(section, key, defaultValue, value, &IniFile::WriteBool);
}

void IniFile::WriteFloatDefault(QStringView section, QStringView key, double defaultValue, double value) {
  WriteIfDifferent(section, key, defaultValue, value, &IniFile::WriteFloat);
}

void IniFile::WriteColorDefault(QStringView section, QStringView key, TColorRef defaultValue,
                                TColorRef value) {
  WriteIfDifferent(section, key, defaultValue, value, &IniFile::WriteColor);
}

// --- Structure

bool IniFile::SectionExists(QStringView section) const { return FText.SectionExists(section); }

bool IniFile::ValueExists(QStringView section, QStringView key) const {
  return FText.ValueExists(section, key.trimmed());
}

QStringList IniFile::ReadSections() const { return FText.Sections(); }

QStringList IniFile::ReadSection(QStringView section) const { return FText.SectionKeys(section); }

QStringList IniFile::ReadSectionValues(QStringView section) const {
  return FText.SectionValues(section);
}

void IniFile::EraseSection(QStringView section) {
  // Unlike DeleteKey, this records nothing when the section is not in memory, so a section that
  // another instance has added since the last load stays in the file.
  if (!FText.SectionExists(section)) return;
  Record({TChangeKind::ckEraseSection, section.toString(), {}, {}});
}

void IniFile::DeleteKey(QStringView section, QStringView key) {
  key = key.trimmed();
  // Deleting a key that is not there is recorded too: another instance may
  // have written it since this file was read.
  Record({TChangeKind::ckDeleteKey, section.toString(), key.toString(), {}});
}

// --- Lists

QStringList IniFile::ReadStringList(QStringView section, QStringView prefix) const {
  QStringList strings;
  for (int i = 0; i < kMaxListRead; ++i) {
    const QString key = NumberedName(prefix, i);
    if (!ValueExists(section, key)) break;
    const QString entry = DequotedString(ReadString(section, key));
    if (entry.isEmpty()) break;
    strings.append(entry);
  }
  return strings;
}

void IniFile::WriteStringList(QStringView section, QStringView prefix,
                              const QStringList& strings) {
  // Each DeleteKey changes FText at once, so the loop sees the current state. Without this pass, a
  // list shortened from five entries to two would still be read with its old entries 2 to 4.
  for (int i = 0; ValueExists(section, NumberedName(prefix, i)); ++i)
    DeleteKey(section, NumberedName(prefix, i));
  const qsizetype count = std::min<qsizetype>(strings.size(), kMaxListWrite);
  for (qsizetype i = 0; i < count; ++i)
    WriteString(section, NumberedName(prefix, i), QuotedString(strings[i]));
}

void IniFile::EraseSectionList(QStringView prefix) {
  // A gap ends the loop: with sections 0, 1 and 3 present, section 3 remains.
  for (int i = 0; SectionExists(NumberedName(prefix, i)); ++i)
    EraseSection(NumberedName(prefix, i));
}

QString IniFile::QuotedString(QStringView text) {
  QString quoted = text.toString();
  // Doubling lets DequotedString tell an embedded quote from the closing one: it's is stored as
  // 'it''s'.
  quoted.replace(u'\'', QStringLiteral("''"));
  return u'\'' + quoted + u'\'';
}

QString IniFile::DequotedString(QStringView text) {
  if (!text.startsWith(u'\'')) return text.toString();
  QString result;
  // Starts after the opening quote. A doubled quote adds one quote and skips its second half,
  // while a lone one ends the text, so 'it''s' x gives it's.
  for (qsizetype i = 1; i < text.size(); ++i) {
    if (text[i] != u'\'') {
      result += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == u'\'') {
      result += u'\'';
      ++i;
    } else {
      return result;  // the closing quote; anything after it is dropped
    }
  }
  return text.toString();
}

}  // namespace qlx
