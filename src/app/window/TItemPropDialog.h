#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QUuid>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;

// An item's own live-spelling choice.
enum class TQLXLiveSpell { lvSystem, lvOn, lvOff };

// What the item properties dialog shows and edits.
struct TItemProp {
  QString Caption;
  QUuid Guid;
  QString Tags;  // as stored: ",tag1,tag2,"
  qint64 Size = 0;  // bytes the page takes in the file
  QDateTime Created;
  QDateTime Modified;
  QDateTime Deleted;
  bool Readonly = false;
  bool IsRecycle = false;  // the item is in the recycle bin
  TQLXLiveSpell LiveSpell = TQLXLiveSpell::lvSystem;
};

// The spelling choice kept in an item's TextFontStyle, and the value with it
// replaced.
TQLXLiveSpell LiveSpellOfStyle(qint32 ATextFontStyle);
qint32 StyleWithLiveSpell(qint32 ATextFontStyle, TQLXLiveSpell AChoice);

// "Size": kilobytes with two decimals from 1024 bytes on, else bytes.
QString ItemSizeText(qint64 ABytes);

// "Item Properties".
class TItemPropDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TItemPropDialog(const TItemProp& AProp, QWidget* AParent = nullptr);

  // The record with the title, the lock and the spelling choice as edited.
  TItemProp Prop() const;
  void SetEditable(const QString& ACaption, bool AReadonly, TQLXLiveSpell ALiveSpell);

 private:
  TItemProp FProp;
  QLineEdit* FCaption;
  QCheckBox* FReadonly;
  QComboBox* FLiveSpell;
};
