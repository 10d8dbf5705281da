/*
 * Checks named checkpoints, which sit either on a paragraph or in the format of a whole table. The
 * fixture builds one small document, and the tests mark places in it, then list, find, rename and
 * delete the names. Where a name occurs more than once, document order decides which one is meant,
 * and for a table and its cells the lookup order decides. The last test compares the vertical
 * positions that the layout gives to checkpoints.
 */
#include "editor/PageCheckpoints.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include "editor/PageFormat.h"

namespace qlx {
namespace {

// A page "intro" / 2x2 table (cells a b / c d) / "outro", and the cursor at
// the start of the paragraph holding `text`.
class Checkpoints : public ::testing::Test {
 protected:
  // Cells are filled row by row: cell 2 is row 1, column 0 and gets the letter c. insertTable
  // leaves the cursor in the first cell, so without the move to the end "outro" would land beside
  // the letter a.
  void SetUp() override {
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("intro"));
    table = cursor.insertTable(2, 2);
    for (int cell = 0; cell < 4; ++cell) {
      table->cellAt(cell / 2, cell % 2).firstCursorPosition().insertText(QString(QChar(u'a' + cell)));
    }
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("outro"));
  }

  // find returns the first match from the start of the document. This works for the single letters
  // because none of a to d occurs in "intro" or "outro".
  QTextCursor At(const QString& text) { return document.find(text); }

  void Mark(const QString& text, const QString& name) { SetCheckpointAtCaret(At(text), name); }
  void MarkTable(const QString& name) {
    // format() returns a copy, so the changed format has to be handed back with setFormat to take
    // effect.
    QTextTableFormat format = table->format();
    format.setProperty(kCheckpointProperty, name);
    table->setFormat(format);
  }

  QTextDocument document;
  // Owned by the document, and valid only as long as the table stays in it.
  QTextTable* table = nullptr;
};

TEST_F(Checkpoints, ListedInDocumentOrderTableBeforeItsCells) {
  // The marks are set out of order on purpose: the list must follow the positions in the document,
  // not the order in which the names were given.
  Mark(QStringLiteral("outro"), QStringLiteral("end"));
  Mark(QStringLiteral("d"), QStringLiteral("cell d"));
  Mark(QStringLiteral("b"), QStringLiteral("cell b"));
  Mark(QStringLiteral("intro"), QStringLiteral("start"));
  MarkTable(QStringLiteral("table"));
  Mark(QStringLiteral("c"), QString());  // an empty name is no checkpoint
  EXPECT_EQ(CheckpointNames(document), (QStringList{QStringLiteral("start"), QStringLiteral("table"),
                                                    QStringLiteral("cell b"), QStringLiteral("cell d"),
                                                    QStringLiteral("end")}));
  EXPECT_EQ(CheckpointAtCaret(At(QStringLiteral("b"))), QStringLiteral("cell b"));
  EXPECT_TRUE(CheckpointAtCaret(At(QStringLiteral("c"))).isEmpty());
}

TEST_F(Checkpoints, KeptByThePageFormat) {
  Mark(QStringLiteral("a"), QStringLiteral("in cell"));
  MarkTable(QStringLiteral("whole table"));
  QTextDocument read;
  ASSERT_TRUE(ReadPage(WritePage(document), read, nullptr));
  EXPECT_EQ(CheckpointNames(read), (QStringList{QStringLiteral("whole table"), QStringLiteral("in cell")}));
}

// One name on a cell and on the table itself: going to it finds the table,
// deleting and renaming act on the cell.
TEST_F(Checkpoints, TableOwnCheckpointFirstForGoingCellFirstForChanging) {
  const QString name = QStringLiteral("twice");
  Mark(QStringLiteral("c"), name);
  MarkTable(name);

  const auto go = FindCheckpoint(document, name, TCheckpointOrder::TableFirst);
  ASSERT_TRUE(go);
  EXPECT_EQ(go->Table, table);
  // A table checkpoint leads to the start of the table's first cell.
  EXPECT_EQ(CheckpointPosition(*go), table->cellAt(0, 0).firstPosition());

  // Renaming picks the paragraph in cell c and leaves the table's equal name alone. After that the
  // table is the only holder of the old name, so deleting that name later reaches the table.
  ASSERT_TRUE(RenameCheckpoint(document, name, QStringLiteral("renamed")));
  EXPECT_EQ(CheckpointAtCaret(At(QStringLiteral("c"))), QStringLiteral("renamed"));
  EXPECT_EQ(table->format().stringProperty(kCheckpointProperty), name);

  ASSERT_TRUE(DeleteCheckpoint(document, QStringLiteral("renamed")));
  EXPECT_EQ(CheckpointNames(document), QStringList{name});
  ASSERT_TRUE(DeleteCheckpoint(document, name));
  EXPECT_TRUE(CheckpointNames(document).isEmpty());
  EXPECT_FALSE(DeleteCheckpoint(document, name));
  EXPECT_FALSE(RenameCheckpoint(document, name, QStringLiteral("x")));
}

TEST_F(Checkpoints, FirstOfEqualNamesCaseSensitiveAndUndoable) {
  // Cell b is marked after "outro" but comes before it in the document, so it is the first "mark".
  // The capitalised name at the very start must not match.
  Mark(QStringLiteral("intro"), QStringLiteral("Mark"));
  Mark(QStringLiteral("outro"), QStringLiteral("mark"));
  Mark(QStringLiteral("b"), QStringLiteral("mark"));
  const auto found = FindCheckpoint(document, QStringLiteral("mark"), TCheckpointOrder::TableFirst);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Block.text(), QStringLiteral("b"));
  EXPECT_EQ(CheckpointPosition(*found), At(QStringLiteral("b")).block().position());

  // One call removes one checkpoint, so the "mark" on "outro" stays in the list. The deletion is a
  // normal document edit, which a single undo takes back.
  ASSERT_TRUE(DeleteCheckpoint(document, QStringLiteral("mark")));
  EXPECT_EQ(CheckpointNames(document), (QStringList{QStringLiteral("Mark"), QStringLiteral("mark")}));
  document.undo();
  EXPECT_EQ(CheckpointAtCaret(At(QStringLiteral("b"))), QStringLiteral("mark"));
}

TEST_F(Checkpoints, TopOfACellCheckpointIncludesTheCellOffset) {
  // Sets the width that the document is laid out to before any position is measured.
  document.setTextWidth(400);
  Mark(QStringLiteral("intro"), QStringLiteral("first"));
  Mark(QStringLiteral("c"), QStringLiteral("second row"));
  MarkTable(QStringLiteral("table"));
  const qreal intro = CheckpointTop(document, *FindCheckpoint(document, QStringLiteral("first"), TCheckpointOrder::TableFirst));
  const qreal tableTop = CheckpointTop(document, *FindCheckpoint(document, QStringLiteral("table"), TCheckpointOrder::TableFirst));
  const qreal cell = CheckpointTop(document, *FindCheckpoint(document, QStringLiteral("second row"), TCheckpointOrder::TableFirst));
  EXPECT_LT(intro, tableTop);
  // The second row's paragraph lies below the table's top by at least one row.
  EXPECT_GT(cell, tableTop + document.documentLayout()->blockBoundingRect(At(QStringLiteral("a")).block()).height());
}

}  // namespace
}  // namespace qlx
