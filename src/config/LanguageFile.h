#pragma once

#include "common/IniText.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace qlx {

// A language file (Language/<name>.lng beside the program): an INI file whose
// sections hold the user-interface texts: "Strings" for texts shared by the
// program, "Main" for the main window, and one section per dialog named
// after it. Every text has its English default in the program; a language
// file only replaces texts by key, so a missing file, section or key leaves
// the English text.
class LanguageFile {
 public:
  static constexpr QStringView kStringsSection = u"Strings";
  static constexpr QStringView kExtension = u".lng";

  LanguageFile() = default;

  // Opens the file; false (and closed) when it is missing or unreadable.
  bool Open(const QString& fileName);
  // Opens <languageDir><baseName>.lng; an empty name closes the file and
  // means English. Names that are not a plain file name are refused.
  bool OpenByName(const QString& languageDir, const QString& baseName);
  void Close();

  bool IsOpen() const { return FOpen; }
  const QString& FileName() const { return FFileName; }

  // The text of `key` in `section`, or englishText when no file is open or
  // the key is missing.
  QString Text(QStringView key, const QString& englishText,
               QStringView section = kStringsSection) const;
  bool HasSection(QStringView section) const { return FOpen && FText.SectionExists(section); }

  // The base names of the language files in a folder, sorted.
  static QStringList Available(const QString& languageDir);

 private:
  QString FFileName;
  TMemIniText FText;
  bool FOpen = false;
};

// The texts of one dialog: its section of the language file, with the key
// forms by which a dialog finds the texts of its controls. Each lookup falls
// back to the text the caller passes, normally the control's designed text.
class TLangSection {
 public:
  TLangSection(const LanguageFile& language, QString section)
      : FLanguage(language), FSection(std::move(section)) {}

  // The dialog's own caption: key "Caption".
  QString Caption(const QString& current) const { return Text(u"Caption", current); }
  // A control's text: the key is the control's name.
  QString Text(QStringView key, const QString& current) const {
    return FLanguage.Text(key, current, FSection);
  }
  QString Hint(const QString& controlName, const QString& current) const;
  // Entries of a combo box or radio group, columns of a list view, tabs of a
  // tab control: <name>_Item<i>, <name>_Column<i>, <name>_Tab<i>, i from 0.
  QString Item(const QString& controlName, int index, const QString& current) const;
  QString Column(const QString& controlName, int index, const QString& current) const;
  QString Tab(const QString& controlName, int index, const QString& current) const;

  // The OK and Cancel buttons of every dialog: Strings / strOK, strCancel.
  QString OkButton(const QString& current) const;
  QString CancelButton(const QString& current) const;

  // Menu and toolbar items of the main window are looked up by their name
  // without the "mi" prefix; other names are used whole.
  static QString MenuItemKey(const QString& itemName);

 private:
  const LanguageFile& FLanguage;
  QString FSection;
};

// The program's language file; closed (English) until start-up opens one.
LanguageFile& ProgramLanguage();

// The text of `key` in `section` of the program's language file, or englishText.
QString LangText(QStringView key, const QString& englishText,
                 QStringView section = LanguageFile::kStringsSection);

}  // namespace qlx
