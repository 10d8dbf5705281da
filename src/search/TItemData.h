#pragma once

#include <QList>
#include <QString>

// Kind of a "Go to Anything" entry; also the type filter of the window
// (rtAll lists every kind).
enum TResultType : quint8 { rtAll, rtTab, rtItem, rtAttachment };

// One piece of a title as the list draws it; Marked pieces match the first word.
struct TTitlePiece {
  QString Text;
  bool Marked = false;
  bool operator==(const TTitlePiece&) const = default;
};

// One entry of the "Go to Anything" list.
struct TItemData {
  int ID = -1;        // item ID; -1 for a tab entry
  int TabID = -1;     // note ID
  int AttachID = -1;  // attachment ID; -1 unless an attachment entry
  TResultType ResultType = rtAll;
  QList<TTitlePiece> StrList;
  int ImageIndex = -1;  // in-program icon number

  QString Caption() const;
  // The same target (note, item, attachment).
  bool SameTarget(const TItemData& AOther) const {
    return ID == AOther.ID && TabID == AOther.TabID && AttachID == AOther.AttachID;
  }
  // A copy whose whole caption is one unmarked piece.
  TItemData Plain() const;
};

// "Tab", "Item", "Attachment" ("All" for rtAll).
QString ResultTypeText(TResultType AType);
