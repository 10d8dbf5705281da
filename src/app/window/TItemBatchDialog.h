#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Add Item Batch": lines of text, indented with TAB characters, one item each.
class TItemBatchDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TItemBatchDialog(QWidget* AParent = nullptr);

  QString Text() const;
  void SetText(const QString& AText);

 private:
  QPlainTextEdit* FText;
};
