// The Tab Properties dialog: edits go into the selected note's record, the
// order follows Up and Down, and at least one note stays visible.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/window/TColorBox.h"
#include "app/window/TColorMenu.h"
#include "app/window/TTabPropertiesDialog.h"

namespace {

// Colors hold red in the lowest byte and blue in the highest. The swatches below follow this too:
// Light Yellow is 0x99FFFF, with full red and green and less blue.
constexpr quint32 kRed = 0x0000FF;

// The IDs 1, 2 and 3 sit in rows 0, 1 and 2. Archive starts hidden, colored and without an icon,
// and the tests below count on that.
std::vector<TNoteRecord> ThreeNotes() {
  std::vector<TNoteRecord> notes{{1, QStringLiteral("Work"), 200, 16},
                                 {2, QStringLiteral("Home"), 200, 5},
                                 {3, QStringLiteral("Archive"), 200, -1}};
  notes[2].Hide = true;
  notes[2].Color = kRed;
  return notes;
}

std::vector<int> IDs(const std::vector<TNoteRecord>& ANotes) {
  std::vector<int> ids;
  for (const TNoteRecord& note : ANotes) ids.push_back(note.ID);
  return ids;
}

class TabPropertiesDialogTest : public ::testing::Test {
 protected:
  // Replaces any earlier dialog, which destroys its widgets, so the three cached pointers are
  // looked up again here. A test that calls this in a loop must not keep widget pointers from the
  // round before.
  void Open(int ACurrentNoteID, std::vector<TNoteRecord> ANotes = ThreeNotes()) {
    dialog = std::make_unique<TTabPropertiesDialog>(std::move(ANotes), ACurrentNoteID,
                                                    std::vector<TTemplateChoice>{
                                                        {QStringLiteral("Meeting"), 3, 41}, {QStringLiteral("Diary"), 4, 42}});
    list = Field<QListWidget>("Notes");
    name = Field<QLineEdit>("Name");
    ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  }

  template <typename TWidget>
  TWidget* Field(const char* AName) {
    // Widgets are found by object name and type, so both are part of what the dialog must keep.
    auto* field = dialog->findChild<TWidget*>(QString::fromLatin1(AName));
    EXPECT_NE(field, nullptr) << AName;
    return field;
  }

  QPushButton* Button(const QString& AText) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text() == AText) return button;
    ADD_FAILURE() << AText.toStdString();
    return nullptr;
  }

  void Rename(const QString& AText) {
    // With the old text selected, typing replaces it. An empty text has no keys to type, so the
    // Delete key removes the selection instead.
    name->selectAll();
    if (AText.isEmpty())
      QTest::keyClick(name, Qt::Key_Delete);
    else
      QTest::keyClicks(name, AText);
  }

  void PickColor(const char* ABox, const QString& ASwatch) {
    // Swatches carry no text and are told apart by their tool tips. Clicking the button in the
    // menu goes through the same signals as a user's choice.
    for (QToolButton* swatch : Field<TColorBox>(ABox)->Menu()->findChildren<QToolButton*>())
      if (swatch->toolTip() == ASwatch) return QTest::mouseClick(swatch, Qt::LeftButton);
    ADD_FAILURE() << ASwatch.toStdString();
  }

  std::unique_ptr<TTabPropertiesDialog> dialog;
  QListWidget* list = nullptr;
  QLineEdit* name = nullptr;
  QPushButton* ok = nullptr;
};

TEST_F(TabPropertiesDialogTest, OpensOnTheCurrentNoteElseTheFirst) {
  // The ID 65535 belongs to no note, so the dialog falls back to row 0.
  const struct {
    int CurrentNoteID;
    int Row;
  } cases[] = {{2, 1}, {3, 2}, {65535, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.CurrentNoteID);
    Open(c.CurrentNoteID);
    EXPECT_EQ(list->currentRow(), c.Row);
    EXPECT_EQ(name->text(), ThreeNotes()[size_t(c.Row)].Caption);
  }
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);  // hidden
}

TEST_F(TabPropertiesDialogTest, EveryEditLandsInTheSelectedNotesRecordOnly) {
  Open(2);
  Rename(QStringLiteral("Family"));
  Field<QComboBox>("Icon")->setCurrentIndex(0);  // "No Icon"
  Field<QCheckBox>("ShowTree")->click();
  PickColor("TreeColor", QStringLiteral("Light Yellow"));
  // Index 2 is the second template, because one entry stands before the templates. Its ID 42 is
  // what the record must hold, not the 4 beside it.
  Field<QComboBox>("Template")->setCurrentIndex(2);  // "Diary"

  // Another note's fields show that note and write into it.
  list->setCurrentRow(2);
  EXPECT_EQ(name->text(), QStringLiteral("Archive"));
  EXPECT_EQ(Field<TColorBox>("TabColor")->Color(), kRed);
  // "Default" is a menu action and not a swatch, so PickColor can't reach it. It takes the tab
  // color from kRed to kNoColor.
  for (QAction* action : Field<TColorBox>("TabColor")->Menu()->actions())
    if (action->text() == QStringLiteral("Default")) action->trigger();
  PickColor("EditorColor", QStringLiteral("Pale Blue"));
  // The check mark means visible, so checking the row clears Hide.
  list->item(2)->setCheckState(Qt::Checked);

  const std::vector<TNoteRecord> notes = dialog->Notes();
  ASSERT_EQ(IDs(notes), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(notes[0].Caption, QStringLiteral("Work"));  // untouched
  EXPECT_EQ(notes[0].ImageIndex, 16);
  EXPECT_TRUE(notes[0].TreeVisible);

  EXPECT_EQ(notes[1].Caption, QStringLiteral("Family"));
  EXPECT_EQ(notes[1].ImageIndex, -1);
  EXPECT_FALSE(notes[1].TreeVisible);
  EXPECT_EQ(notes[1].TreeBGColor, 0x99FFFFu);
  EXPECT_EQ(notes[1].EditorBGColor, qlx::kNoColor);
  EXPECT_EQ(notes[1].TplID, 42);
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("Family"));

  EXPECT_EQ(notes[2].Color, qlx::kNoColor);
  EXPECT_EQ(notes[2].EditorBGColor, 0xFFCC99u);
  EXPECT_EQ(notes[2].TreeBGColor, qlx::kNoColor);
  EXPECT_FALSE(notes[2].Hide);
}

TEST_F(TabPropertiesDialogTest, UpAndDownMoveTheSelectedNoteAndItsEdits) {
  Open(1);
  QPushButton* up = Button(QStringLiteral("Up"));
  QPushButton* down = Button(QStringLiteral("Down"));
  EXPECT_FALSE(up->isEnabled());

  // Two steps take the order from 1, 2, 3 through 2, 1, 3 to 2, 3, 1. The selection moves along
  // with the note, otherwise the second click would move another one.
  down->click();
  down->click();
  EXPECT_EQ(IDs(dialog->Notes()), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_FALSE(down->isEnabled());
  // The check marks travel with their notes.
  EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(2)->text(), QStringLiteral("Work"));

  up->click();
  // The edit must land in row 1, where note 1 now is, and not in the row it had when the dialog
  // opened.
  Rename(QStringLiteral("Office"));
  const std::vector<TNoteRecord> notes = dialog->Notes();
  EXPECT_EQ(IDs(notes), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(notes[1].Caption, QStringLiteral("Office"));
  EXPECT_TRUE(notes[2].Hide);
}

TEST_F(TabPropertiesDialogTest, AnEmptyNameOfAnyNoteDisablesOk) {
  Open(1);
  ASSERT_TRUE(ok->isEnabled());
  Rename(QString());
  EXPECT_FALSE(ok->isEnabled());
  // Row 1 has a name, so Ok can stay disabled here only if the other notes' names are checked too.
  list->setCurrentRow(1);  // the empty name is still there
  EXPECT_FALSE(ok->isEnabled());
  list->setCurrentRow(0);
  Rename(QStringLiteral("W"));
  EXPECT_TRUE(ok->isEnabled());
}

TEST_F(TabPropertiesDialogTest, OkKeepsTheFirstNoteVisibleOnlyWhenAllAreHidden) {
  // Archive is hidden from the start. Hiding rows 0 and 1 therefore hides all three, and Ok brings
  // row 0 back. Hiding row 0 alone leaves Home visible, and nothing is changed.
  const struct {
    std::vector<int> RowsToHide;
    std::vector<bool> Hidden;
  } cases[] = {{{0, 1}, {false, true, true}}, {{0}, {true, false, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.RowsToHide.size());
    Open(1);
    for (int row : c.RowsToHide) list->item(row)->setCheckState(Qt::Unchecked);
    ok->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    std::vector<bool> hidden;
    for (const TNoteRecord& note : dialog->Notes()) hidden.push_back(note.Hide);
    EXPECT_EQ(hidden, c.Hidden);
    // The list is checked as well as the records, so that the mark and Hide agree after the
    // correction.
    EXPECT_EQ(list->item(0)->checkState(), c.Hidden[0] ? Qt::Unchecked : Qt::Checked);
  }
}

}  // namespace
