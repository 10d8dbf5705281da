#pragma once

#include <QTreeWidget>
#include <vector>

#include "store/StoreRecords.h"

class Tdm;

// The notes of a file with their items below them, for choosing a place or
// an item. Items are read from the store as their parents are expanded, so
// large notes open at once. The note ACurrentNoteID starts focused and
// expanded.
class TNoteItemTree : public QTreeWidget {
  Q_OBJECT

 public:
  TNoteItemTree(Tdm& ADm, const std::vector<TNoteRecord>& ANotes, int ACurrentNoteID, QWidget* AParent = nullptr);

  int NoteID() const;
  int ItemID() const;  // 0: a note itself, or nothing focused
  QString ItemTitle() const;

 private:
  void AddChildren(QTreeWidgetItem* AParent, int ANoteID, int AParentID);

  Tdm& FDm;
};
