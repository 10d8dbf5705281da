#pragma once

#include <QDialog>

#include "tree/TItemTreeOps.h"

class QCheckBox;
class QComboBox;

// "Sort Options": order, kind and scope of a tree sort.
class TSortDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TSortDialog(QWidget* AParent = nullptr);
  TItemTreeOps::TSortOptions Options() const;

 private:
  QComboBox* FOrder;
  QComboBox* FType;
  QComboBox* FScope;
  QCheckBox* FCaseSensitive;
};
