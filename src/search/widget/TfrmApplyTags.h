#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class Tdm;

// The tag dialog. Apply mode ("Apply Tags") edits a list of tags: the text
// box holds them separated by commas, and the list of the file's tags adds a
// tag to the box when checked and takes it out when unchecked. Its entries
// can be renamed (in place or through the pop-up) and deleted in the whole
// file at once, through the store, even when the dialog is then cancelled.
// Select mode ("Select Tags") chooses tags for a search: the box only shows
// the checked tags, the list has no pop-up and cannot be edited.
class TfrmApplyTags : public QDialog {
  Q_OBJECT

 public:
  enum TMode { tmApply, tmSelect };

  // ATags: the tags the box starts with (apply mode); select mode starts
  // with nothing chosen.
  TfrmApplyTags(Tdm& ADm, TMode AMode, const QStringList& ATags = {}, QWidget* AParent = nullptr);

  // Apply mode: on OK ATags becomes the edited list and the answer is true.
  static bool ApplyTags(Tdm& ADm, QStringList& ATags, QWidget* AParent = nullptr);
  // Select mode: the chosen tags on OK, nothing on Cancel.
  static std::optional<QStringList> SelectTags(Tdm& ADm, QWidget* AParent = nullptr);

  // What OK gives. Apply mode: the box's tags, then every checked entry of
  // the list not yet among them. Select mode: the checked entries the list
  // shows under the current filter. Both in order, each tag once whatever
  // its case.
  QStringList Tags() const;

  // Renames the entry's tag in the whole file; an empty or unchanged name,
  // or a file that cannot be written, leaves the entry as it was.
  void RenameEntry(QListWidgetItem* AEntry, const QString& ANewName);
  // Asks, then deletes the selected entry's tag from the whole file.
  void DeleteSelectedEntry();

  QPlainTextEdit* TagBox() const { return FTagBox; }
  QLineEdit* FilterBox() const { return FFilter; }
  QListWidget* TagList() const { return FList; }
  // The list entry of ATag (exact name), or null.
  QListWidgetItem* Entry(const QString& ATag) const;

 private:
  void TranslateForMode();
  void Fill(const QString& AFilter, const QStringList& AChosen);
  void EntryChanged(QListWidgetItem* AEntry);
  void EntryChecked(const QString& ATag, bool AChecked);
  void SetBoxText(const QString& AText);
  bool RunOnStore(const std::function<void()>& AWork);

  Tdm& FDm;
  TMode FMode;
  QLabel* FBoxLabel;
  QPlainTextEdit* FTagBox;
  QLabel* FListLabel;
  QLineEdit* FFilter;
  QListWidget* FList;
  bool FUpdating = false;
};
