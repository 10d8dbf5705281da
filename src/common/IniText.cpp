/*
 * Parses INI text into an ordered list of sections with ordered entries, answers lookups and
 * writes the text out again. Readers and writers go through FindSection and FindEntry, which scan
 * from the front and ignore case, so the first match wins. SetText and WriteString create sections
 * through AddOrFindSection, which keeps a section name from being added twice. The pointers and
 * references these helpers return point into vectors and must not be kept across an insertion or
 * removal.
 */
#include "common/IniText.h"

#include <algorithm>

namespace qlx {

namespace {

bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

void TMemIniText::SetText(QStringView text) {
  sections_.clear();
  // Points into sections_, which may reallocate when a section is added. That happens here just at
  // a header line, where the pointer is set anew, so it stays valid for the entries that follow.
  TSection* current = nullptr;
  // Any of CR LF, LF or CR ends a line; empty pieces are skipped below.
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    // Trimming the whole line also cuts blanks at the end of a value, while blanks right after "="
    // are kept: "key = a " gives the key "key" and the value " a".
    const QStringView line = text.mid(start, end - start).trimmed();
    start = end + 1;
    if (line.isEmpty() || line.front() == u';') continue;
    if (line.front() == u'[' && line.back() == u']') {
      current = &AddOrFindSection(line.mid(1, line.size() - 2).toString());
      continue;
    }
    // Splitting at the first "=" lets a value contain more of them: "a=b=c" gives the key "a" and
    // the value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (current == nullptr || eq < 0) continue;
    const QStringView key = line.left(eq).trimmed();
    if (FindEntry(*current, key) == nullptr)
      current->Entries.push_back({key.toString(), line.mid(eq + 1).toString()});
  }
}

QString TMemIniText::ToText() const {
  static const QString kLineEnd = QStringLiteral("\r\n");
  QString text;
  for (const TSection& section : sections_) {
    text += u'[' + section.Name + u']' + kLineEnd;
    for (const TEntry& entry : section.Entries)
      text += entry.Key + u'=' + entry.Value + kLineEnd;
    text += kLineEnd;
  }
  return text;
}

QString TMemIniText::ReadString(QStringView section, QStringView key,
                                const QString& defaultValue) const {
  const TSection* found = FindSection(section);
  const TEntry* entry = found ? FindEntry(*found, key) : nullptr;
  // An entry with an empty value counts as found and returns the empty text, not the default.
  return entry ? entry->Value : defaultValue;
}

void TMemIniText::WriteString(const QString& section, const QString& key, const QString& value) {
  TSection& target = AddOrFindSection(section);
  // An existing entry keeps its place and the spelling of its key; just the value changes.
  // SetText, by contrast, keeps the first value of a repeated key.
  if (TEntry* entry = FindEntry(target, key))
    entry->Value = value;
  else
    target.Entries.push_back({key, value});
}

bool TMemIniText::SectionExists(QStringView section) const {
  return FindSection(section) != nullptr;
}

bool TMemIniText::ValueExists(QStringView section, QStringView key) const {
  const TSection* found = FindSection(section);
  return found && FindEntry(*found, key) != nullptr;
}

QStringList TMemIniText::Sections() const {
  QStringList names;
  for (const TSection& section : sections_) names.append(section.Name);
  return names;
}

QStringList TMemIniText::SectionKeys(QStringView section) const {
  QStringList keys;
  if (const TSection* found = FindSection(section))
    for (const TEntry& entry : found->Entries) keys.append(entry.Key);
  return keys;
}

QStringList TMemIniText::SectionValues(QStringView section) const {
  QStringList lines;
  if (const TSection* found = FindSection(section))
    for (const TEntry& entry : found->Entries) lines.append(entry.Key + u'=' + entry.Value);
  return lines;
}

void TMemIniText::EraseSection(QStringView section) {
  std::erase_if(sections_, [&](const TSection& s) { return SameName(s.Name, section); });
}

void TMemIniText::DeleteKey(QStringView section, QStringView key) {
  // The section stays even when its last key goes, so SectionExists still returns true for it.
  if (TSection* found = FindSection(section))
    std::erase_if(found->Entries, [&](const TEntry& e) { return SameName(e.Key, key); });
}

const TMemIniText::TSection* TMemIniText::FindSection(QStringView name) const {
  const auto it = std::find_if(sections_.begin(), sections_.end(),
                               [&](const TSection& s) { return SameName(s.Name, name); });
  return it == sections_.end() ? nullptr : &*it;
}

TMemIniText::TSection* TMemIniText::FindSection(QStringView name) {
  // Casting const away is allowed because this overload runs on a non-const object; the search
  // itself exists once, in the const version.
  return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

TMemIniText::TSection& TMemIniText::AddOrFindSection(const QString& name) {
  if (TSection* found = FindSection(name)) return *found;
  // Adding may move all sections, so references obtained earlier become invalid.
  sections_.push_back({name, {}});
  return sections_.back();
}

const TMemIniText::TEntry* TMemIniText::FindEntry(const TSection& section, QStringView key) {
  const auto it = std::find_if(section.Entries.begin(), section.Entries.end(),
                               [&](const TEntry& e) { return SameName(e.Key, key); });
  return it == section.Entries.end() ? nullptr : &*it;
}

TMemIniText::TEntry* TMemIniText::FindEntry(TSection& section, QStringView key) {
  return const_cast<TEntry*>(FindEntry(std::as_const(section), key));
}

}  // namespace qlx
