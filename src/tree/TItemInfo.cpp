/*
 * Builds fresh item records and translates between a wrap mode and the two wrap bits of a font
 * style.
 */
#include "tree/TItemInfo.h"

TItemInfo InitItemInfo(const QString& ACaption, int AImageIndex, int ASelectedIndex, qlx::TQLXWordWrap AWordWrap,
                       bool ANewGuid) {
  return InitItemInfo(ACaption, AImageIndex, ASelectedIndex, AWordWrap, ANewGuid, QDateTime::currentDateTime());
}

TItemInfo InitItemInfo(const QString& ACaption, int AImageIndex, int ASelectedIndex, qlx::TQLXWordWrap AWordWrap,
                       bool ANewGuid, const QDateTime& AModified) {
  TItemInfo info;
  info.Caption = ACaption.left(TItemInfo::kMaxCaption);
  info.ImageIndex = AImageIndex;
  info.SelectedIndex = ASelectedIndex;
  info.TextFontStyle = StyleWithWrapMode(0, AWordWrap);
  info.Guid = ANewGuid ? QUuid::createUuid() : QUuid();
  info.Modified = AModified;
  return info;
}

qlx::TQLXWordWrap WrapModeOfStyle(qint32 ATextFontStyle) {
  // kWrapNone is tested first, so it wins if both bits are set; neither bit means wrapping at the
  // window.
  if (ATextFontStyle & ItemStyle::kWrapNone) return qlx::TQLXWordWrap::wwNo;
  if (ATextFontStyle & ItemStyle::kWrapRuler) return qlx::TQLXWordWrap::wwRuler;
  return qlx::TQLXWordWrap::wwWindow;
}

qint32 StyleWithWrapMode(qint32 ATextFontStyle, qlx::TQLXWordWrap AMode) {
  // Both old bits go first, since only one may remain. Bold without wrapping is 8 + 32 = 40;
  // changed to wwRuler it becomes 8, then 8 + 16 = 24.
  qint32 style = ATextFontStyle & ~ItemStyle::kWrapMask;
  if (AMode == qlx::TQLXWordWrap::wwRuler) style |= ItemStyle::kWrapRuler;
  if (AMode == qlx::TQLXWordWrap::wwNo) style |= ItemStyle::kWrapNone;
  return style;
}
