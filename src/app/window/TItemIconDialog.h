#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class QListWidget;
class QPushButton;
class QRadioButton;

// "Select Item Icon": picks an icon of the program's icon list for the
// selected items, and adds, alters and deletes the open file's custom icons.
class TItemIconDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TItemIconDialog(QWidget* AParent = nullptr);

  // Called for each custom icon about to be deleted, highest number first,
  // so that whatever shows it can be renumbered.
  std::function<void(int AIconNumber)> OnDeletingIcon;

  void SelectIcons(const QList<int>& ANumbers);
  QList<int> SelectedIcons() const;
  // The chosen icon after OK (-1 when several are selected).
  int ChosenIcon() const;
  bool RevertToDefault() const { return FRevert; }
  bool ApplyToSubtree() const;
  void SetApplyToSubtree(bool ASubtree);

  // The custom icon buttons. Each changes the program's icon list at once.
  // Adds .bmp and .png files as pictures cut to the icon size and .ico files
  // as icons; an unreadable file shows an error, the others are still added.
  void AddIconFiles(const QStringList& AFiles);
  // Replaces the one selected custom icon by a picture whose bottom-left
  // pixel gives the transparent colour.
  void AlterIcon(const QString& AFile);
  // Asks, then deletes the selected custom icons.
  void DeleteSelectedIcons();
  bool IconsChanged() const { return FChanged; }

 private:
  void FillIcons();
  void UpdateButtons();
  void ShowHelp();

  QListWidget* FIcons;
  QRadioButton* FNodeOnly;
  QRadioButton* FSubtree;
  QPushButton* FApply;
  QPushButton* FAlter;
  QPushButton* FDelete;
  bool FRevert = false;
  bool FChanged = false;
};
