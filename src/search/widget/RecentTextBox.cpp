/*
 * Keeps an editable drop-down's recent texts in the box itself, with one extra last entry that
 * clears them. New lists go in through SetRecentTexts and are read back by RecentTextsOf, which
 * relies on that entry being last.
 */
#include "search/widget/RecentTextBox.h"

#include <QComboBox>
#include <QMessageBox>

#include "config/IniFile.h"
#include "search/PageFind.h"

namespace qlx {

QString ClearListEntry() { return QStringLiteral("Clear List"); }

void SetRecentTexts(QComboBox& ABox, const QStringList& ATexts) {
  const QString edited = ABox.currentText();
  const QSignalBlocker block(&ABox);
  ABox.clear();
  if (!ATexts.isEmpty()) ABox.addItems(ATexts + QStringList{ClearListEntry()});
  // Filling an empty box makes its first entry current and overwrites the edit field, so both are
  // put back.
  ABox.setCurrentIndex(-1);
  ABox.setEditText(edited);
}

QStringList ReadRecentTexts(const IniFile& ASettings, const TListKey& AKey) {
  QStringList texts = ASettings.Read(AKey);
  // Dropped before the cut, so empty texts take none of the places.
  texts.removeAll(QString());
  return texts.mid(0, kMaxRecentFindTexts);
}

QStringList RecentTextsOf(const QComboBox& ABox) {
  QStringList texts;
  for (int i = 0; i < ABox.count() - 1; ++i) texts << ABox.itemText(i);  // the last is "Clear List"
  return texts;
}

void RecordRecentText(QComboBox& ABox, const QString& AText) {
  SetRecentTexts(ABox, WithRecentText(RecentTextsOf(ABox), AText));
}

bool HandleClearListChoice(QComboBox& ABox, int AIndex, const QString& AQuestion) {
  if (ABox.count() < 2 || AIndex != ABox.count() - 1) return false;
  const QMessageBox::StandardButton answer =
      QMessageBox::question(&ABox, QStringLiteral("Confirm Clear"), AQuestion, QMessageBox::Yes | QMessageBox::No);
  const QSignalBlocker block(&ABox);
  if (answer == QMessageBox::Yes) ABox.clear();
  ABox.setCurrentIndex(-1);
  ABox.clearEditText();
  return true;
}

}  // namespace qlx
