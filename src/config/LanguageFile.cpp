/*
 * Looks up user-interface texts in a language file and hands back the caller's own text wherever
 * the lookup finds none. LanguageFile holds one parsed file at a time. TLangSection pairs a
 * reference to it, which must stay valid for the section's lifetime, with a section name, and
 * builds the keys for a dialog's controls. LangText does the same lookup on the one instance
 * shared through ProgramLanguage.
 */
#include "config/LanguageFile.h"

#include "config/IniTextFile.h"

#include <QDir>
#include <QFileInfo>

namespace qlx {

bool LanguageFile::Open(const QString& fileName) {
  Close();
  // The name and the open flag are set only after a successful load; as Close has already dropped
  // the previous file, a failure leaves the object closed.
  if (LoadIniTextFile(fileName, FText) != TIniLoadResult::ilLoaded) return false;
  FFileName = fileName;
  FOpen = true;
  return true;
}

bool LanguageFile::OpenByName(const QString& languageDir, const QString& baseName) {
  // Closing comes before the checks, so an empty or refused name also ends the use of an earlier
  // language.
  Close();
  // The name comes from the settings file; it must not lead out of the folder.
  if (baseName.isEmpty() || baseName.contains(u'/') || baseName.contains(u'\\') ||
      baseName == u"." || baseName == u"..")
    return false;
  QString dir = languageDir;
  if (!dir.isEmpty() && !dir.endsWith(u'/')) dir += u'/';
  return Open(dir + baseName + kExtension.toString());
}

void LanguageFile::Close() {
  FText.Clear();
  FFileName.clear();
  FOpen = false;
}

QString LanguageFile::Text(QStringView key, const QString& englishText,
                           QStringView section) const {
  if (!FOpen) return englishText;
  return FText.ReadString(section, key, englishText);
}

QStringList LanguageFile::Available(const QString& languageDir) {
  QStringList names;
  const QFileInfoList files =
      QDir(languageDir).entryInfoList({u'*' + kExtension.toString()}, QDir::Files, QDir::Name);
  // completeBaseName cuts only the last suffix: "a.b.lng" gives "a.b", from which OpenByName
  // builds the same file name again.
  for (const QFileInfo& file : files) names.append(file.completeBaseName());
  return names;
}

QString TLangSection::Hint(const QString& controlName, const QString& current) const {
  return Text(QString(controlName + QStringLiteral("_Hint")), current);
}

QString TLangSection::Item(const QString& controlName, int index, const QString& current) const {
  return Text(QString(controlName + QStringLiteral("_Item") + QString::number(index)), current);
}

QString TLangSection::Column(const QString& controlName, int index, const QString& current) const {
  return Text(QString(controlName + QStringLiteral("_Column") + QString::number(index)), current);
}

QString TLangSection::Tab(const QString& controlName, int index, const QString& current) const {
  return Text(QString(controlName + QStringLiteral("_Tab") + QString::number(index)), current);
}

QString TLangSection::OkButton(const QString& current) const {
  // Bypasses FSection and uses the default "Strings" section, so one translation serves every
  // dialog.
  return FLanguage.Text(u"strOK", current);
}

QString TLangSection::CancelButton(const QString& current) const {
  return FLanguage.Text(u"strCancel", current);
}

QString TLangSection::MenuItemKey(const QString& itemName) {
  // The match is case-sensitive: "miOpen" gives "Open", while "MiOpen" is used whole.
  return itemName.startsWith(u"mi") ? itemName.mid(2) : itemName;
}

LanguageFile& ProgramLanguage() {
  // Built on the first call and then shared, so opening or closing it affects every later LangText
  // call.
  static LanguageFile language;
  return language;
}

QString LangText(QStringView key, const QString& englishText, QStringView section) {
  return ProgramLanguage().Text(key, englishText, section);
}

}  // namespace qlx
