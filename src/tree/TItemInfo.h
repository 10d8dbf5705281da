#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include "common/ColorValue.h"
#include "config/TQLXSetting.h"
#include "editor/EditorSelection.h"

// Where a new or transferred item goes relative to a target item.
enum class TAddItemType { atAfter, atBefore, atChild };

// Where dragged items were dropped relative to the node under the mouse.
enum class TDropPosition { Above, Below, On };

// Bits of an item's TextFontStyle.
namespace ItemStyle {
constexpr qint32 kStrikeOut = 1;
constexpr qint32 kUnderline = 2;
constexpr qint32 kItalic = 4;
constexpr qint32 kBold = 8;
constexpr qint32 kFontMask = kStrikeOut | kUnderline | kItalic | kBold;
constexpr qint32 kWrapRuler = 16;
constexpr qint32 kWrapNone = 32;
constexpr qint32 kWrapMask = kWrapRuler | kWrapNone;
constexpr qint32 kLiveSpellOn = 64;
constexpr qint32 kOwnLiveSpell = 128;
}  // namespace ItemStyle

// Icon pairs that follow the structure: a plain item and an item with children.
namespace ItemIcon {
constexpr int kPlain = 0;
constexpr int kPlainSelected = 1;
constexpr int kParent = 2;
constexpr int kParentSelected = 3;
}  // namespace ItemIcon

// The data of one tree node: one item of a note as the window keeps it.
struct TItemInfo {
  static constexpr int kMaxCaption = 100;

  QString Caption;                               // plain, at most kMaxCaption characters
  int ImageIndex = ItemIcon::kPlain;             // in-program icon number
  int SelectedIndex = ItemIcon::kPlainSelected;  // in-program icon number
  int ID = 0;
  QUuid Guid;
  int Tag = 0;  // the parent ID while a tree is built
  quint32 TextColor = qlx::kNoColor;
  quint32 TextBGColor = qlx::kNoColor;
  qint32 TextFontStyle = 0;
  qlx::TEditorSelection EditorSelection;
  int AttachCount = -1;   // -1 until counted
  bool ReadOnly = false;  // locked
  QDateTime Modified;
  bool Encrypt = false;
};

// A fresh record: the caption cut to kMaxCaption, default colours, the wrap
// bits of AWordWrap, a new GUID when ANewGuid (else the null GUID), modified
// now (or at AModified), everything else cleared.
TItemInfo InitItemInfo(const QString& ACaption, int AImageIndex, int ASelectedIndex, qlx::TQLXWordWrap AWordWrap,
                       bool ANewGuid);
TItemInfo InitItemInfo(const QString& ACaption, int AImageIndex, int ASelectedIndex, qlx::TQLXWordWrap AWordWrap,
                       bool ANewGuid, const QDateTime& AModified);

// The wrap mode stored in a TextFontStyle value, and the value with its wrap
// bits replaced by AMode's.
qlx::TQLXWordWrap WrapModeOfStyle(qint32 ATextFontStyle);
qint32 StyleWithWrapMode(qint32 ATextFontStyle, qlx::TQLXWordWrap AMode);
