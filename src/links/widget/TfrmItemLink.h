#pragma once

#include <QDialog>
#include <vector>

#include "store/StoreRecords.h"

class QLineEdit;
class QPushButton;
class TNoteItemTree;
class Tdm;

// "Link to Item": a display text and an item of one of the notes. OK is
// possible only while an item (not a note) is focused; a double click on an
// item confirms it.
class TfrmItemLink : public QDialog {
  Q_OBJECT

 public:
  TfrmItemLink(Tdm& ADm, const std::vector<TNoteRecord>& ANotes, int AStartNoteID, const QString& ADisplayText,
               QWidget* AParent = nullptr);

  // The box's text, or the item's title when the box is empty.
  QString DisplayText() const;
  int NoteID() const;
  int ItemID() const;
  TNoteItemTree* Tree() const { return FTree; }

 private:
  QLineEdit* FText;
  TNoteItemTree* FTree;
  QPushButton* FOk;
};
