// Item titles, lock, title styles, icons, properties and item batches through
// the real window and a real notes file.

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>

#include "WindowFixture.h"
#include "app/window/DateTimeTitle.h"
#include "common/SqlText.h"
#include "app/window/TDateTimeTitleDialog.h"
#include "app/window/TItemIconDialog.h"
#include "app/window/TItemPropDialog.h"
#include "app/window/TMainActions.h"
#include "app/window/TTreeStyleDialog.h"
#include "editor/widget/TPageEditor.h"
#include "tree/ItemIcons.h"
#include "tree/TIconList.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace {

// Drives the window's item commands on a real notes file and checks what reached the stored rows,
// not just the tree. NewFile creates the file and its top-level items, Select sets focus and
// selection, Trigger fires a command by name, and Row reads the item's record back through dm.
// Where a command opens a dialog, its handler is registered with OnDialog before the trigger,
// because the trigger doesn't return until the dialog is done. Several tests write straight into
// the model's Info to set a starting state; such a value is in memory until a command stores the
// item.
QModelIndex Child(const TItemTreeModel& AModel, const QModelIndex& AParent, int ARow) {
  return AModel.index(ARow, 0, AParent);
}

}  // namespace

class TfMLooksTest : public WindowFixture {
 protected:
  // A new file whose active note holds the top-level items ATitles.
  TfM::TNoteView* NewFile(const QStringList& ATitles) {
    Window().NoteFileNew(Path(QStringLiteral("looks.qlx")));
    TfM::TNoteView* note = Window().ActiveNote();
    // EXPECT and not ASSERT, because the fatal form compiles only in functions that return void.
    EXPECT_NE(note, nullptr);
    // Empties the tree so that the row given to Top() is the position in ATitles.
    note->Model->Clear();
    for (const QString& title : ATitles)
      Window().TreeOps().AddItem(*note->Model, TAddItemType::atAfter, title, {}, qlx::TQLXWordWrap::wwWindow);
    return note;
  }

  // Looks the index up anew on each call, in whichever note is active at that moment.
  QModelIndex Top(int ARow) { return Window().ActiveNote()->Model->index(ARow, 0); }

  // ANodes must not be empty, as the first node takes the focus. The Select flag adds nodes to the
  // selection instead of replacing it, so all of them end up selected together.
  void Select(const QModelIndexList& ANodes) {
    TItemTreeView* view = Window().ActiveNote()->View;
    view->SetFocusedNode(ANodes.first());
    for (const QModelIndex& node : ANodes) view->selectionModel()->select(node, QItemSelectionModel::Select);
  }

  // Fetches the stored record by the ID the model holds for ANode. With no such row it returns a
  // default TItemRecord, so a test fails on the compared value and doesn't read from an empty
  // list.
  TItemRecord Row(const QModelIndex& ANode) {
    const TfM::TNoteView* note = Window().ActiveNote();
    const auto rows = dm->GetItemRecords(
        note->Note.ID, QStringLiteral("select * from Table#T where ID = %1").arg(note->Model->Info(ANode).ID));
    return rows.empty() ? TItemRecord{} : rows.front();
  }

  void Trigger(const char16_t* AName) { Window().Actions()->Action(AName)->trigger(); }

  // Fills the whole picture with one colour, so that a single pixel is enough later to tell which
  // picture an icon came from. The format is passed explicitly and isn't taken from the file name.
  QString WritePicture(const QString& AName, QColor AColor, const char* AFormat) {
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(AColor);
    const QString path = Path(AName);
    picture.save(path, AFormat);
    return path;
  }
};

TEST_F(TfMLooksTest, LockFollowsTheFirstSelectedItemAndRefusesTitleEdits) {
  TfM::TNoteView* note = NewFile({QStringLiteral("Locked"), QStringLiteral("Open")});
  Select({Top(0)});
  Trigger(u"TreeLock");
  ASSERT_TRUE(Row(Top(0)).ReadOnly);
  EXPECT_TRUE(Window().Actions()->Action(u"TreeLock")->isChecked());
  // The editor shows the focused item's page, so the lock has to reach it as well as the row.
  EXPECT_TRUE(Window().Editor()->isReadOnly());

  // The locked item comes first: only items locked like it switch.
  Select({Top(0), Top(1)});
  Trigger(u"TreeLock");
  // The first item is locked, so the command means "unlock". The second was unlocked already and
  // stays so; if each item were toggled by itself, it would now be locked.
  EXPECT_FALSE(Row(Top(0)).ReadOnly);
  EXPECT_FALSE(Row(Top(1)).ReadOnly);
  EXPECT_FALSE(Window().Actions()->Action(u"TreeLock")->isChecked());

  Select({Top(1)});
  Trigger(u"TreeLock");
  // A title edit as the tree makes it, through the model. The stored caption must still be "Open"
  // afterwards.
  note->Model->setData(Top(1), QStringLiteral("Changed"));
  EXPECT_EQ(Row(Top(1)).Caption, QStringLiteral("Open"));
}

TEST_F(TfMLooksTest, BoldStrikeAndClearFollowTheFirstItemAndKeepOtherBits) {
  TfM::TNoteView* note = NewFile({QStringLiteral("A"), QStringLiteral("B")});
  // B starts bold with two bits that aren't title looks; A starts with none. The first item, A,
  // decides the direction: the first trigger turns bold on for both, and B, already bold, keeps
  // its value unchanged.
  note->Model->Info(Top(1)).TextFontStyle = ItemStyle::kBold | ItemStyle::kWrapRuler | ItemStyle::kLiveSpellOn;
  Select({Top(0), Top(1)});
  Trigger(u"TreeStyleBold");
  EXPECT_EQ(Row(Top(0)).TextFontStyle, ItemStyle::kBold);
  EXPECT_EQ(Row(Top(1)).TextFontStyle, ItemStyle::kBold | ItemStyle::kWrapRuler | ItemStyle::kLiveSpellOn);
  // A is bold now, so bold goes off for both. B is left with its wrap and spelling bits, to which
  // the strikethrough below is added.
  Trigger(u"TreeStyleBold");
  EXPECT_EQ(Row(Top(0)).TextFontStyle, 0);
  Trigger(u"TreeStyleStrikethrough");
  EXPECT_EQ(Row(Top(1)).TextFontStyle, ItemStyle::kStrikeOut | ItemStyle::kWrapRuler | ItemStyle::kLiveSpellOn);

  note->Model->Info(Top(0)).TextFontStyle |= ItemStyle::kItalic | ItemStyle::kUnderline;
  note->Model->Info(Top(0)).TextColor = 0x0000FF;
  // Before this A has strikeout, italic, underline and a colour, B has strikeout plus wrap and
  // spelling bits. Clearing takes the looks and the colour away but must leave B's other two bits,
  // which share the same field.
  Trigger(u"TreeStyleClear");
  EXPECT_EQ(Row(Top(0)).TextFontStyle, 0);
  EXPECT_EQ(Row(Top(0)).TextColor, qlx::kNoColor);
  EXPECT_EQ(Row(Top(1)).TextFontStyle, ItemStyle::kWrapRuler | ItemStyle::kLiveSpellOn);
}

TEST_F(TfMLooksTest, StyleDialogAppliesSavesAndListsTheStyle) {
  // The prefix for the style shortcuts. The entry's position, counted from 1, is appended to it,
  // so the first style gets Ctrl+Alt+1, while its settings section counts from 0 and is
  // TreeStyle0.
  cfg->WriteString(u"Options", u"TreeStyleShortcut", u"Ctrl+Alt");
  NewFile({QStringLiteral("A"), QStringLiteral("B")});
  Select({Top(0)});
  OnDialog<TTreeStyleDialog>([](TTreeStyleDialog& dialog) {
    dialog.SetStyle({QString(), true, false, 0x00FF00, qlx::kNoColor});
    dialog.SetSaveAs(true, QStringLiteral("Green"));
  });
  Trigger(u"TreeStyleDialog");
  EXPECT_EQ(Row(Top(0)).TextBGColor, 0x00FF00u);
  EXPECT_EQ(Row(Top(0)).TextFontStyle, ItemStyle::kBold);
  EXPECT_EQ(cfg->ReadString(u"TreeStyle0", u"Name"), QStringLiteral("Green"));

  // value(0) gives null for an empty menu, where at(0) would assert, so the next line can report a
  // missing entry.
  QAction* entry = Window().Actions()->Menu(u"TreeStyle")->actions().value(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), QStringLiteral("Green"));
  EXPECT_EQ(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+1")));
  // Applying the entry to an item the dialog never touched shows that the saved style carries the
  // look by itself.
  Select({Top(1)});
  entry->trigger();
  EXPECT_EQ(Row(Top(1)).TextBGColor, 0x00FF00u);
}

TEST_F(TfMLooksTest, RenameFromClipboardAndFromDateTime) {
  NewFile({QStringLiteral("Plan")});
  Select({Top(0)});
  // Only the first line counts, without its surrounding blanks. A clipboard holding nothing but
  // blanks, as below, leaves the title alone instead of emptying it.
  QApplication::clipboard()->setText(QStringLiteral("  Meeting notes\r\nmore lines\r\n"));
  Trigger(u"TreePasteClip");
  EXPECT_EQ(Row(Top(0)).Caption, QStringLiteral("Meeting notes"));
  QApplication::clipboard()->setText(QStringLiteral("   "));
  Trigger(u"TreePasteClip");
  EXPECT_EQ(Row(Top(0)).Caption, QStringLiteral("Meeting notes"));

  cfg->WriteString(u"Options", u"Date0", u"yyyy-mm-dd");
  setting->DateFormats = {QStringLiteral("yyyy-mm-dd")};
  // Sets the title in the model; the command reads it there for <TITLE>, giving "Plan (" plus the
  // date plus ")".
  Window().ActiveNote()->Model->Info(Top(0)).Caption = QStringLiteral("Plan");
  OnDialog<TDateTimeTitleDialog>(
      [](TDateTimeTitleDialog& dialog) { dialog.SetPattern(QStringLiteral("<TITLE> (<DATETIME>)")); });
  Trigger(u"TreePasteDateTime");
  // Uses the program's own formatter, so the test checks where the date goes and not how it is
  // spelled.
  const QString today = FormatDatePattern(QStringLiteral("yyyy-mm-dd"), QDateTime::currentDateTime());
  EXPECT_EQ(Row(Top(0)).Caption, QStringLiteral("Plan (%1)").arg(today));
  // The pattern is remembered with single quotes around it.
  EXPECT_EQ(cfg->ReadString(u"RenameDate", u"Format0"), QStringLiteral("'<TITLE> (<DATETIME>)'"));
}

TEST_F(TfMLooksTest, RevertToDefaultOnASubtreeGivesTheFolderPairBelow) {
  TfM::TNoteView* note = NewFile({QStringLiteral("Top")});
  // Builds three levels, Top > C > G, so that "subtree" covers more than direct children.
  const QModelIndex child =
      Window().TreeOps().AddItem(*note->Model, TAddItemType::atChild, QStringLiteral("C"), Top(0), {});
  Window().TreeOps().AddItem(*note->Model, TAddItemType::atChild, QStringLiteral("G"), child, {});
  Window().SetItemIcons({Top(0)}, 5, true);
  // Makes sure the icon reached the deepest item; otherwise the check after the revert could pass
  // without a change.
  ASSERT_EQ(Row(Child(*note->Model, child, 0)).ImageIndex, 5);

  Select({Top(0)});
  OnDialog<TItemIconDialog>([](TItemIconDialog& dialog) {
    SaveShot(dialog, QStringLiteral("icon-dialog"));
    dialog.SetApplyToSubtree(true);
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("Revert to default")) button->click();
  });
  Trigger(u"TreeIcons");
  // G has no children, yet it gets the folder pair like its parents: the revert on a subtree uses
  // one pair for the whole branch.
  for (const QModelIndex& node : {Top(0), child, Child(*note->Model, child, 0)}) {
    EXPECT_EQ(Row(node).ImageIndex, ItemIcon::kParent);
    EXPECT_EQ(Row(node).SelectedIndex, ItemIcon::kParentSelected);
  }
}

TEST_F(TfMLooksTest, CustomIconsAreStoredRenumberedOnDeleteAndReadBack) {
  TfM::TNoteView* note = NewFile({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
  // The unreadable file sits between good ones, to show that it is skipped and the import goes on:
  // red, green and blue become custom icons 0, 1 and 2.
  const QStringList files{WritePicture(QStringLiteral("red.png"), Qt::red, "PNG"),
                          WritePicture(QStringLiteral("green.bmp"), Qt::green, "BMP"), Path(QStringLiteral("bad.ico")),
                          WritePicture(QStringLiteral("blue.png"), Qt::blue, "PNG")};
  QFile bad(files[2]);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not an icon");
  bad.close();

  Select({Top(0)});
  OnDialog<TItemIconDialog>([this, files](TItemIconDialog& dialog) {
    // The answer must be arranged first, since AddIconFiles blocks in the message box about
    // bad.ico.
    Answer(QMessageBox::Ok);
    dialog.AddIconFiles(files);
    // Custom icons start at 34 in the program's list but are stored from 100000 on. Icon 34 is red
    // and is stored as 100000, 36 is blue and is stored as 100002.
    dialog.SelectIcons({34});
  });
  Trigger(u"TreeIcons");
  EXPECT_TRUE(answered.startsWith(QStringLiteral("Sorry, Can not support this file format")));
  ASSERT_EQ(qlx::TIconList::Program().CustomCount(), 3);
  EXPECT_EQ(dm->LoadCustomIconRows().size(), 3);
  EXPECT_EQ(Row(Top(0)).ImageIndex, 100000);

  Window().SetItemIcons({Top(1)}, 35, false);
  Window().SetItemIcons({Top(2)}, 36, false);
  EXPECT_EQ(Row(Top(2)).ImageIndex, 100002);
  Select({Top(0)});
  OnDialog<TItemIconDialog>(
      [this](TItemIconDialog& dialog) {
        // Deletes green, the middle icon, so that there is one custom icon before it and one after
        // it.
        dialog.SelectIcons({35});
        Answer(QMessageBox::Yes);
        dialog.DeleteSelectedIcons();
      },
      false);
  Trigger(u"TreeIcons");
  // X used an icon before the deleted one and keeps its number. Y used the deleted one and falls
  // back to the plain pair. Z used the one after it and moves down from 100002 to 100001, still
  // showing blue.
  EXPECT_EQ(Row(Top(0)).ImageIndex, 100000);
  EXPECT_EQ(Row(Top(1)).ImageIndex, ItemIcon::kPlain);
  EXPECT_EQ(Row(Top(1)).SelectedIndex, ItemIcon::kPlainSelected);
  EXPECT_EQ(Row(Top(2)).ImageIndex, 100001);
  EXPECT_EQ(Row(Top(2)).SelectedIndex, 100001);
  const QList<QByteArray> rows = dm->LoadCustomIconRows();
  ASSERT_EQ(rows.size(), 2);
  // Row 1 must be blue, moved up into green's place.
  EXPECT_EQ(qlx::TIconList::FromStoredBitmap(rows[1]).pixelColor(3, 3), QColor(Qt::blue));

  // The name and the ID are taken before closing, because they are needed to find the same item in
  // the reopened file.
  const QString file = Window().OpenFileName();
  const int zID = note->Model->Info(Top(2)).ID;
  ASSERT_TRUE(Window().NoteFileClose(true));
  // Closing drops the file's custom icons from the shared list, so the two counted after reopening
  // were read from the file.
  EXPECT_EQ(qlx::TIconList::Program().CustomCount(), 0);
  Window().NoteFileOpen(file, QString(), -1, -1);
  EXPECT_EQ(qlx::TIconList::Program().CustomCount(), 2);
  TfM::TNoteView* reopened = Window().ActiveNote();
  // In memory the stored 100001 is list index 35 again, 34 plus 1.
  EXPECT_EQ(reopened->Model->Info(reopened->Model->IndexOfID(zID)).ImageIndex, 35);
  EXPECT_FALSE(qlx::ItemIcon(35).isNull());
}

TEST_F(TfMLooksTest, PropertiesDialogWritesTitleLockAndSpellingBits) {
  NewFile({QStringLiteral("Old")});
  Select({Top(0)});
  constexpr qint32 wrap = ItemStyle::kWrapNone;
  constexpr qint32 own = ItemStyle::kOwnLiveSpell;
  constexpr qint32 on = ItemStyle::kLiveSpellOn;
  struct Case {
    qint32 Before;
    TQLXLiveSpell Choice;
    qint32 After;
  };
  // "System" removes the own-setting bit and leaves the on bit as it was; "on" sets both; "off"
  // keeps the own bit and clears the on bit. The wrap bit must come through all three.
  const Case cases[] = {
      {wrap | own | on, TQLXLiveSpell::lvSystem, wrap | on},
      {wrap, TQLXLiveSpell::lvOn, wrap | own | on},
      {wrap | on, TQLXLiveSpell::lvOff, wrap | own},
  };
  for (const Case& c : cases) {
    Window().ActiveNote()->Model->Info(Top(0)).TextFontStyle = c.Before;
    OnDialog<TItemPropDialog>([&c](TItemPropDialog& dialog) {
      SaveShot(dialog, QStringLiteral("item-properties"));
      // The lock goes off, on, off over the three rounds, so the last one also shows that the
      // dialog can unlock a locked item.
      dialog.SetEditable(QStringLiteral("It's new"), c.Choice == TQLXLiveSpell::lvOn, c.Choice);
    });
    Trigger(u"TreeProperties");
    EXPECT_EQ(Row(Top(0)).TextFontStyle, c.After) << int(c.Choice);
    EXPECT_EQ(Row(Top(0)).ReadOnly, c.Choice == TQLXLiveSpell::lvOn);
  }
  // The apostrophe makes the two forms differ: the model holds the plain title, the row holds the
  // escaped one.
  EXPECT_EQ(Window().ActiveNote()->Model->Info(Top(0)).Caption, QStringLiteral("It's new"));
  EXPECT_EQ(Row(Top(0)).Caption, qlx::EscapeText(QStringLiteral("It's new")));
}

TEST_F(TfMLooksTest, PropertiesShowSizeTextsInBytesAndKilobytes) {
  // 1023 is the last size below 1 KB and stays in bytes; 1536 / 1024 gives 1.50 KB.
  EXPECT_EQ(ItemSizeText(1023), QStringLiteral("1023 bytes (1023 bytes)"));
  EXPECT_EQ(ItemSizeText(1536), QStringLiteral("1.50 KB (1536 bytes)"));
}

TEST_F(TfMLooksTest, BatchLinesBuildTheTreeByTheirIndent) {
  TfM::TNoteView* note = NewFile({});
  // Counted beforehand because a new file may already have rows; the comparison at the end is on
  // the difference.
  const auto storedBefore = dm->GetItemRecords(note->Note.ID, QStringLiteral("select * from Table#T")).size();
  Window().AddItemBatch(QStringLiteral("A\n\tB\n\t\tC\nD\n"));
  // One top-level item is expected. D has no indent, yet it belongs under A as its second child,
  // after B, since the first line of a batch is the root of the rest.
  ASSERT_EQ(note->Model->rowCount(), 1);
  const QModelIndex a = Top(0);
  EXPECT_EQ(note->Model->Info(a).Caption, QStringLiteral("A"));
  ASSERT_EQ(note->Model->rowCount(a), 2);
  const QModelIndex b = Child(*note->Model, a, 0);
  EXPECT_EQ(note->Model->Info(b).Caption, QStringLiteral("B"));
  EXPECT_EQ(note->Model->Info(Child(*note->Model, b, 0)).Caption, QStringLiteral("C"));
  EXPECT_EQ(note->Model->Info(Child(*note->Model, a, 1)).Caption, QStringLiteral("D"));
  // Four lines give four rows; the final line break adds no empty item.
  EXPECT_EQ(dm->GetItemRecords(note->Note.ID, QStringLiteral("select * from Table#T")).size(), storedBefore + 4);
}
