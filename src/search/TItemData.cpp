/*
 * Joins a list entry's title pieces back into one text, which Plain() uses to return a copy
 * without marking, and gives each entry kind a display name.
 */
#include "search/TItemData.h"

QString TItemData::Caption() const {
  QString text;
  for (const TTitlePiece& piece : StrList) text += piece.Text;
  return text;
}

TItemData TItemData::Plain() const {
  TItemData copy = *this;
  copy.StrList = {TTitlePiece{Caption(), false}};
  return copy;
}

QString ResultTypeText(TResultType AType) {
  switch (AType) {
    case rtTab:
      return QStringLiteral("Tab");
    case rtItem:
      return QStringLiteral("Item");
    case rtAttachment:
      return QStringLiteral("Attachment");
    case rtAll:
      break;
  }
  return QStringLiteral("All");
}
