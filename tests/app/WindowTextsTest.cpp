/*
 * Compares the results of two text builders with literal strings. The window caption comes from a
 * file path, a read-only flag and a setting number, and the position panel text from four counts.
 * Both are plain function calls, so the tests keep no state and need no window.
 */
#include "app/WindowTexts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowTexts, CaptionFollowsTheWindowTitleSetting) {
  struct Case {
    const char* file;
    bool readOnly;
    int setting;
    const char* caption;
  };
  // Setting 0 gives the bare file name, 2 the full path and 1 the name with its folder in
  // brackets; 7 must read like 1. With an empty path neither the flag nor the setting shows.
  const Case cases[] = {
      {"", false, 1, "Quillnest"},
      {"", true, 0, "Quillnest"},
      {"/home/ann/notes/work.qlx", false, 0, "work.qlx - Quillnest"},
      {"/home/ann/notes/work.qlx", true, 0, "work.qlx (Read Only) - Quillnest"},
      {"/home/ann/notes/work.qlx", false, 2, "/home/ann/notes/work.qlx - Quillnest"},
      {"/home/ann/notes/work.qlx", true, 2, "/home/ann/notes/work.qlx (Read Only) - Quillnest"},
      {"/home/ann/notes/work.qlx", false, 1, "work.qlx [/home/ann/notes/] - Quillnest"},
      {"/home/ann/notes/work.qlx", true, 1, "work.qlx (Read Only) [/home/ann/notes/] - Quillnest"},
      {"/home/ann/notes/work.qlx", false, 7, "work.qlx [/home/ann/notes/] - Quillnest"},
      // A file in the root folder: the separator closes the bracket at once.
      {"/work.qlx", false, 1, "work.qlx [/] - Quillnest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(qlx::WindowCaption(QString::fromUtf8(c.file), c.readOnly, c.setting), QString::fromUtf8(c.caption));
  }
  EXPECT_EQ(qlx::WindowCaption(QStringLiteral("/a/b.qlx"), true, 0, QStringLiteral("Nur lesen")),
            QStringLiteral("b.qlx (Nur lesen) - Quillnest"));
}

TEST(WindowTexts, PositionPanelShowsChildrenAndDescendantsOnlyWhenThereAreAny) {
  // The last two counts are children and descendants: 3 and 3 print once, 2 and 5 print as 2/5.
  EXPECT_EQ(qlx::ItemPositionText(5, 12, 0, 0), QStringLiteral(" Total: 5/12"));
  EXPECT_EQ(qlx::ItemPositionText(1, 12, 3, 3), QStringLiteral(" Total: 1/12  Sub: 3"));
  EXPECT_EQ(qlx::ItemPositionText(2, 12, 2, 5), QStringLiteral(" Total: 2/12  Sub: 2/5"));
}

}  // namespace
