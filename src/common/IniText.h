#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace qlx {

// An INI text held in memory, with profile-file semantics: section and key
// names are matched without regard to case, sections and keys keep the order
// in which they were first added, and values are kept verbatim (no quoting
// or escaping is added or removed).
//
// Text form: "[" section "]" CR LF, then key "=" value CR LF per key, then an
// empty line, section after section.
class TMemIniText {
 public:
  TMemIniText() = default;

  // Replaces the content with the parsed text. Lines are trimmed; empty lines
  // and lines starting with ";" are skipped; a line "[name]" starts a section;
  // inside a section "key=value" splits at the first "=" (the key is trimmed).
  // Lines before the first section or without "=" are ignored. A repeated
  // section continues the first one; a repeated key keeps its first value.
  void SetText(QStringView text);
  QString ToText() const;

  void Clear() { sections_.clear(); }
  bool IsEmpty() const { return sections_.empty(); }

  QString ReadString(QStringView section, QStringView key, const QString& defaultValue = {}) const;
  void WriteString(const QString& section, const QString& key, const QString& value);

  bool SectionExists(QStringView section) const;
  bool ValueExists(QStringView section, QStringView key) const;

  QStringList Sections() const;
  QStringList SectionKeys(QStringView section) const;
  // The section's entries as "key=value" lines.
  QStringList SectionValues(QStringView section) const;

  void EraseSection(QStringView section);
  void DeleteKey(QStringView section, QStringView key);

 private:
  struct TEntry {
    QString Key;
    QString Value;
  };
  struct TSection {
    QString Name;
    std::vector<TEntry> Entries;
  };

  const TSection* FindSection(QStringView name) const;
  TSection* FindSection(QStringView name);
  TSection& AddOrFindSection(const QString& name);
  static const TEntry* FindEntry(const TSection& section, QStringView key);
  static TEntry* FindEntry(TSection& section, QStringView key);

  std::vector<TSection> sections_;
};

}  // namespace qlx
