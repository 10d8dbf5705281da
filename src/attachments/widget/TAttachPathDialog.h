#pragma once

#include <QFileDialog>

#include "attachments/TAttachItem.h"

class QCheckBox;

// Chooses what to attach: files to embed or to link (several at once) or a
// folder to link. The link dialogs carry a "relative path" box: the link
// then keeps its target relative to the notes file's folder.
class TAttachPathDialog : public QFileDialog {
  Q_OBJECT

 public:
  TAttachPathDialog(TAttachKind AKind, const QString& AFolder, bool ARelative, QWidget* AParent = nullptr);

  bool Relative() const;
  QCheckBox* RelativeBox() const { return FRelative; }

 private:
  QCheckBox* FRelative = nullptr;
};
