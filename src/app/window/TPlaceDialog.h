#pragma once

#include <QDialog>
#include <vector>

#include "store/StoreRecords.h"
#include "tree/TItemInfo.h"

class QComboBox;
class QLabel;
class QPushButton;
class TNoteItemTree;
class Tdm;

// Asks where items are moved or copied to: a note (the end of its top level)
// or an item of a note with the position relative to it. Items are read from
// the store as their parents are expanded, so large notes open at once.
class TPlaceDialog : public QDialog {
  Q_OBJECT

 public:
  TPlaceDialog(Tdm& ADm, bool AMove, const QString& APrompt, const std::vector<TNoteRecord>& ANotes,
               int ACurrentNoteID, QWidget* AParent = nullptr);

  int NoteID() const;
  int TargetItemID() const;  // 0: the note itself
  TAddItemType Mode() const;
  // For what must go onto an item (attachments): no position to choose, and
  // a note itself cannot be confirmed.
  void SetItemsOnly();

 private:
  void OnCurrentChanged();

  TNoteItemTree* FTree;
  QLabel* FPositionLabel;
  QComboBox* FPosition;
  QPushButton* FOk = nullptr;
  bool FItemsOnly = false;
};
