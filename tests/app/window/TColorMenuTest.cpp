// The colour menu of Tab Color and of the colour boxes: "Default", the
// palette and the full colour dialog with the user's custom colours.
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/window/TColorBox.h"
#include "app/window/TColorMenu.h"

namespace {

// Compares the exact text, and only of the menu's own entries. Callers use the result without a
// null check, so a renamed entry must be renamed in the tests too.
QAction* ActionNamed(QMenu& AMenu, const QString& AText) {
  for (QAction* action : AMenu.actions())
    if (action->text() == AText) return action;
  return nullptr;
}

// The palette buttons carry no text to search for here, so the tool tip identifies them; the
// search covers nested widgets as well.
QToolButton* Swatch(QMenu& AMenu, const QString& AName) {
  for (QToolButton* button : AMenu.findChildren<QToolButton*>())
    if (button->toolTip() == AName) return button;
  return nullptr;
}

// Triggers "More Colors..." and lets AAnswer work the colour dialog it opens.
void RunMoreColors(TColorMenu& AMenu, const std::function<void(QColorDialog&)>& AAnswer) {
  // The shot has to be queued before the trigger, because trigger() comes back only when the
  // dialog has closed. The timer then fires inside the dialog's own event loop, and the flag
  // proves that a dialog was really there.
  bool answered = false;
  QTimer::singleShot(0, &AMenu, [&] {
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answered = true;
    AAnswer(*dialog);
  });
  ActionNamed(AMenu, QStringLiteral("More Colors..."))->trigger();
  EXPECT_TRUE(answered);
}

TEST(ColorMenu, DefaultAndPaletteGiveStoredColourValues) {
  TColorMenu menu;
  QSignalSpy chosen(&menu, &TColorMenu::ColorChosen);

  ActionNamed(menu, QStringLiteral("Default"))->trigger();
  // Stored values are 0x00BBGGRR: red sits in the low byte.
  QTest::mouseClick(Swatch(menu, QStringLiteral("Red")), Qt::LeftButton);
  // Dark Blue is red 0, green 0, blue 0x80, which is stored as 0x800000 with blue in the high
  // byte.
  QTest::mouseClick(Swatch(menu, QStringLiteral("Dark Blue")), Qt::LeftButton);

  ASSERT_EQ(chosen.size(), 3);
  EXPECT_EQ(chosen[0][0].value<quint32>(), qlx::kNoColor);
  EXPECT_EQ(chosen[1][0].value<quint32>(), 0x0000FFu);
  EXPECT_EQ(chosen[2][0].value<quint32>(), 0x800000u);
  // One button for each palette entry, and no other tool buttons in the menu.
  EXPECT_EQ(menu.findChildren<QToolButton*>().size(), qsizetype(TColorMenu::Palette().size()));
}

TEST(ColorMenu, MoreColorsGivesTheChosenColourAndNothingWhenCancelled) {
  TColorMenu menu;
  QSignalSpy chosen(&menu, &TColorMenu::ColorChosen);

  // A cancelled dialog must not send a signal, not even with the old colour.
  RunMoreColors(menu, [](QColorDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(chosen.size(), 0);

  RunMoreColors(menu, [](QColorDialog& dialog) {
    // The bytes change places on the way out: red 0x12 becomes the low byte, giving 0x563412.
    dialog.setCurrentColor(QColor(0x12, 0x34, 0x56));
    dialog.accept();
  });
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0][0].value<quint32>(), 0x563412u);
}

TEST(ColorMenu, CustomColoursAreOfferedAndWhatTheUserAddsIsKept) {
  TColorMenu menu;
  qlx::TCustomColors custom;
  custom.fill(qlx::kUnusedCustomColor);
  custom[0] = 0x0000FF;  // red
  menu.SetCustomColors(custom);

  RunMoreColors(menu, [](QColorDialog& dialog) {
    // Qt keeps the custom colours in static slots shared by all colour dialogs, so the menu has to
    // fill them before the dialog opens and read them back after it closes, even when it was
    // cancelled.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(Qt::red));
    QColorDialog::setCustomColor(2, QColor(0x00, 0x80, 0xFF));  // the user adds a colour
    dialog.reject();
  });

  qlx::TCustomColors expected = custom;
  // Slot 2 got red 0x00, green 0x80, blue 0xFF, stored as 0xFF8000.
  expected[2] = 0xFF8000;
  EXPECT_EQ(menu.CustomColors(), expected);  // untouched slots stay unused
}

TEST(ColorBox, ShowsTheChosenColourAndReportsOnlyChanges) {
  TColorBox box;
  QSignalSpy changed(&box, &TColorBox::ColorChanged);
  EXPECT_EQ(box.Color(), qlx::kNoColor);
  EXPECT_EQ(box.currentText(), QStringLiteral("Default"));

  QTest::mouseClick(Swatch(*box.Menu(), QStringLiteral("Light Green")), Qt::LeftButton);
  EXPECT_EQ(box.Color(), 0xCCFFCCu);
  EXPECT_EQ(box.currentText(), QStringLiteral("Light Green"));
  // Choosing the colour that is already set must stay silent, so the count remains at one.
  QTest::mouseClick(Swatch(*box.Menu(), QStringLiteral("Light Green")), Qt::LeftButton);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].value<quint32>(), 0xCCFFCCu);

  // SetColor changes the box without a signal; the signal is kept for the user's choice. The code
  // is shown in the usual order, so 0x563412 reads #123456.
  box.SetColor(0x563412);  // not in the palette: shown by its RGB code
  EXPECT_EQ(box.currentText(), QStringLiteral("#123456"));
  EXPECT_EQ(changed.size(), 1);
}

}  // namespace
