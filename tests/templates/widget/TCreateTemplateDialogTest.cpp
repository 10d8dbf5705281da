// The "Create Template" dialog: the name it starts with, when OK can be
// confirmed, the trimmed file name and the question before overwriting.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "templates/widget/TCreateTemplateDialog.h"

namespace {

class TCreateTemplateDialogTest : public ::testing::Test {
 protected:
  // Found by object name: renaming the widget in the dialog makes this return null, and the tests
  // would then crash instead of failing cleanly.
  QLineEdit* Name(TCreateTemplateDialog& d) { return d.findChild<QLineEdit*>(QStringLiteral("edtName")); }
  QPushButton* Ok(TCreateTemplateDialog& d) {
    return d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  }
  // Ends with a slash, so a file name can be appended directly, as the expected paths below do.
  QString Folder() const { return FDir.path() + u'/'; }

  // Answers the next message box with AButton; its texts end up in `asked`.
  // The timer goes with the test, so a box that never came is not answered
  // in a later one.
  void Answer(QMessageBox::StandardButton AButton) {
    // Must be called before the click that brings up the box. A modal box runs its own event loop
    // inside that click, so only a timer already running can reach it. Clearing `asked` first lets
    // a test tell a new question from an earlier one.
    asked.clear();
    FTimer = std::make_unique<QTimer>();
    FTimer->setInterval(10);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this, AButton] {
      // Null while no modal widget is open or while it is something other than a message box; the
      // timer then tries again 10 ms later.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked = box->text() + u'\n' + box->informativeText();
      // Stopped before the click, so that one call to Answer replies to one box only.
      FTimer->stop();
      box->button(AButton)->click();
    });
    FTimer->start();
  }

  // The timer's callback captures the fixture, so it must not outlive it. Each Answer replaces the
  // previous timer.
  std::unique_ptr<QTimer> FTimer;
  QTemporaryDir FDir;
  QString asked;
};

TEST_F(TCreateTemplateDialogTest, StartsWithTheTitleMadeFitForAFileNameAndTheRightSource) {
  for (const bool hasSelection : {true, false}) {
    TCreateTemplateDialog dialog(Folder(), QStringLiteral("Plan: A/B <draft>?"), hasSelection);
    // The colon, the slash and "<" become one underscore each; the two at the end come from ">"
    // and "?".
    EXPECT_EQ(Name(dialog)->text(), QStringLiteral("Plan_ A_B _draft__"));
    EXPECT_EQ(dialog.FromSelection(), hasSelection);
    EXPECT_EQ(dialog.findChild<QRadioButton*>(QStringLiteral("rbFullText"))->isChecked(), !hasSelection);
  }
}

TEST_F(TCreateTemplateDialogTest, ABlankNameCannotBeConfirmed) {
  TCreateTemplateDialog dialog(Folder(), QStringLiteral("Title"), false);
  dialog.show();
  for (const QString& blank : {QString(), QStringLiteral("    "), QStringLiteral("\t ")}) {
    Name(dialog)->setText(blank);
    EXPECT_FALSE(Ok(dialog)->isEnabled()) << '"' << blank.toStdString() << '"';
    // Calling accept() goes round the disabled button, so the dialog has to check the name here as
    // well.
    dialog.accept();  // Return pressed in the name box ends up here too
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
  }
  Name(dialog)->setText(QStringLiteral(" x "));
  // Spaces around a letter do not make a name blank.
  EXPECT_TRUE(Ok(dialog)->isEnabled());
}

TEST_F(TCreateTemplateDialogTest, APaddedNameIsSavedTrimmed) {
  TCreateTemplateDialog dialog(Folder(), QStringLiteral("Title"), false);
  dialog.show();
  Name(dialog)->setText(QStringLiteral("   Weekly report  "));
  QTest::mouseClick(Ok(dialog), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Name(), QStringLiteral("Weekly report"));
  // The path is built from the trimmed name, not from the text still standing in the box.
  EXPECT_EQ(dialog.FilePath(), Folder() + QStringLiteral("Weekly report.rtf"));
}

TEST_F(TCreateTemplateDialogTest, AnExistingNameAsksAndNoKeepsTheOldFile) {
  const QString existing = Folder() + QStringLiteral("Minutes.rtf");
  {
    // The inner block closes the file, so its content is on disk before the dialog looks for it.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old template");
  }
  TCreateTemplateDialog dialog(Folder(), QStringLiteral("Minutes"), false);
  dialog.show();
  Answer(QMessageBox::No);
  QTest::mouseClick(Ok(dialog), Qt::LeftButton);
  EXPECT_EQ(asked, QStringLiteral("Overwrite existing template?\n"
                                  "Template \"Minutes.rtf\" already exists. Overwrite existing template?"));
  EXPECT_TRUE(dialog.isVisible()) << "No leaves the choice of another name";
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  // The path stays empty until the dialog is accepted, so a declined question leaves nothing for a
  // caller to write to.
  EXPECT_TRUE(dialog.FilePath().isEmpty());
  QFile old(existing);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old template"));

  Answer(QMessageBox::Yes);
  QTest::mouseClick(Ok(dialog), Qt::LeftButton);
  // Answer has cleared the text, so this shows that the question came a second time and was not
  // remembered from the first.
  EXPECT_FALSE(asked.isEmpty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FilePath(), existing);
}

TEST_F(TCreateTemplateDialogTest, ANewNameDoesNotAsk) {
  TCreateTemplateDialog dialog(Folder(), QStringLiteral("Fresh"), false);
  dialog.show();
  Answer(QMessageBox::No);
  QTest::mouseClick(Ok(dialog), Qt::LeftButton);
  // Five timer intervals, enough for a box that appears late to be noticed and recorded in
  // `asked`.
  QTest::qWait(50);
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
