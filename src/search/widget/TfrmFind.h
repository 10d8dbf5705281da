#pragma once

#include <QDialog>
#include <functional>

#include "search/PageFind.h"

namespace qlx {
class IniFile;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTextEdit;
class THitMarks;

// The "Find and Replace" dialog over the page editor: finds, marks and
// replaces text in the page shown. One instance, kept (hidden) between
// uses; a window without a task-bar entry of its own that stays on top. The recent texts of both boxes and
// the options are settings, read when it opens and written when it closes.
class TfrmFind : public QDialog {
  Q_OBJECT

 public:
  enum TTab { tabFind, tabReplace };
  static constexpr int kMaxMarks = 101;  // Mark All stops there: "more than 100"

  // AEditor answers the page editor while a file is open, else null (then
  // the buttons do nothing). AMarks are the editor's hit frames, shared with
  // the Search page.
  TfrmFind(qlx::IniFile& ASettings, std::function<QTextEdit*()> AEditor, THitMarks& AMarks,
           QWidget* AParent = nullptr);

  // Shows the dialog on ATab with AText to find and an empty replacement.
  void Open(const QString& AText, TTab ATab);
  void SetTab(TTab ATab);
  TTab Tab() const;

  void FindNext();
  void MarkAll();
  void Replace();
  void ReplaceAll();

  QString FindText() const;

  QComboBox* FindBox() const { return FFindBox; }
  QComboBox* ReplaceBox() const { return FReplaceBox; }
  QLabel* MessageLine() const { return FMessage; }
  QTabBar* Tabs() const { return FTabs; }
  QPushButton* FindNextButton() const { return FFindNextButton; }
  QPushButton* SecondButton() const { return FSecondButton; }
  QPushButton* ReplaceAllButton() const { return FReplaceAllButton; }
  QPushButton* CancelButton() const { return FCancelButton; }
  QCheckBox* MatchCaseBox() const { return FMatchCase; }
  QCheckBox* WholeWordBox() const { return FWholeWord; }
  QCheckBox* BackwardBox() const { return FBackward; }

 signals:
  // After the dialog closed and wrote its settings.
  void Closed();
  // The selection or undo state of a text box changed.
  void TextBoxStateChanged();

 public slots:
  void done(int AResult) override;

 protected:
  bool event(QEvent* AEvent) override;

 private:
  enum class TTone { Info, Failure };

  void BuildControls();
  void ReadOptions();
  void WriteSettings();
  void ReadRecentLists();
  void ShowMessage(const QString& AText, TTone ATone);
  qlx::TPageFindOptions Options() const;
  // The editor to work on, or null without an open file; with AEditing also
  // null (and a message said) when the page cannot be changed.
  QTextEdit* TargetEditor(bool AEditing);
  void RecordFindText();
  void RecordReplaceText();
  // Alt + AKey on a button, box or label of the dialog; false when none has it.
  bool TriggerAccessKey(int AKey);

  qlx::IniFile& FSettings;
  std::function<QTextEdit*()> FEditor;
  THitMarks& FMarks;
  QString FMarkStr;  // the text of the last Mark All
  QTabBar* FTabs = nullptr;
  QLabel* FReplaceLabel = nullptr;
  QComboBox* FFindBox = nullptr;
  QComboBox* FReplaceBox = nullptr;
  QCheckBox* FMatchCase = nullptr;
  QCheckBox* FWholeWord = nullptr;
  QCheckBox* FBackward = nullptr;
  QPushButton* FFindNextButton = nullptr;
  QPushButton* FSecondButton = nullptr;
  QPushButton* FReplaceAllButton = nullptr;
  QPushButton* FCancelButton = nullptr;
  QLabel* FMessage = nullptr;
};
