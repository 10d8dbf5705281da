#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "links/LinkEditing.h"

class QLineEdit;
class QPushButton;
class QToolButton;

// What a target button of the hyperlink dialog found: the target and the
// display text to show (the pickers decide whether to keep the current one).
struct TLinkPick {
  QString Target;
  QString Text;
};
// Given the current display text; nothing when the user cancelled.
using TLinkPicker = std::function<std::optional<TLinkPick>(const QString& ADisplayText)>;

struct TLinkPickers {
  TLinkPicker File, Folder, Item, Bookmark, Attachment;
};

// The hyperlink dialog ("Insert Hyperlink" / "Edit Hyperlink"): the text,
// the target with five buttons that fill it, and an optional tooltip.
class TfrmHyperText : public QDialog {
  Q_OBJECT

 public:
  TfrmHyperText(const TLinkPickers& APickers, QWidget* AParent = nullptr);

  // Fills the dialog from the widened selection: editing when ATarget (the
  // link at the caret) is not empty; APicture when the selection holds one.
  void Show(const QString& ASelectedText, const QString& ATarget, const QString& AToolTip, bool APicture);
  // The choice to apply after OK.
  qlx::THyperlinkChoice Choice() const;

  QLineEdit* TextBox() const { return FText; }
  QLineEdit* TargetBox() const { return FTarget; }
  QLineEdit* ToolTipBox() const { return FToolTip; }
  QPushButton* OkButton() const { return FOk; }
  QPushButton* RemoveButton() const { return FRemove; }

 private:
  void Pick(const TLinkPicker& APicker);

  QLineEdit* FText;
  QLineEdit* FTarget;
  QLineEdit* FToolTip;
  QPushButton* FOk;
  QPushButton* FRemove;
  qlx::THyperlinkChoice FShown;
};
