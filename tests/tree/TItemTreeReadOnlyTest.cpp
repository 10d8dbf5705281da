// On a file that cannot be written the commands change neither the file nor
// the tree.
#include <QFile>
#include <QFileInfo>

#include "TreeFixture.h"
#include "support/ImmutableFile.h"

#include <optional>

namespace {

// Runs the structural commands against a database file made read-only and checks after each that
// both trees and the file snapshot are as before. SetUp must write the two notes and close the
// database before FReadOnly takes hold, then reopen it, so the trees are loaded under the
// restriction. The cases share those trees and one snapshot, so they run in sequence on the same
// unchanged state.
class ItemTreeReadOnlyTest : public TreeFixture {
 protected:
  void SetUp() override {
    TreeFixture::SetUp();
    Write(note, QStringLiteral("P(A B) Q"));
    other = NewNote(QStringLiteral("other"));
    Write(other, QStringLiteral("T"));
    FFile = dm->GetDatabaseFileName();
    dm->CloseFile();
    FReadOnly.emplace(FFile);
    // Skipping here ends SetUp with the database still closed; the test body does not run, but
    // TearDown does.
    if (!FReadOnly->Made()) GTEST_SKIP() << "cannot make a file read-only here";
    dm->OpenFile(FFile, QString());
  }

  void TearDown() override {
    // The base teardown comes first, so FReadOnly is still held while it runs.
    TreeFixture::TearDown();
    FReadOnly.reset();
  }

  int other = 0;

 private:
  QString FFile;
  std::optional<TReadOnlyFile> FReadOnly;
};

TEST_F(ItemTreeReadOnlyTest, CommandsLeaveFileAndTreeAlone) {
  TItemTreeModel& tree = Tree(note);
  TItemTreeModel& dest = Tree(other);
  const auto before = Snapshot();
  // Looks the node up when a case runs, so no index is kept from one command to the next.
  auto node = [&](const char* caption) { return Node(tree, QString::fromLatin1(caption)); };
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"AddItem",
       [&] {
         EXPECT_FALSE(
             ops->AddItem(tree, TAddItemType::atAfter, QStringLiteral("x"), {}, qlx::TQLXWordWrap::wwWindow).isValid());
       }},
      {"DeleteToBin", [&] { ops->DeleteItems(tree, {node("A")}, true); }},
      {"DeleteForGood", [&] { ops->DeleteItems(tree, {node("A")}, false); }},
      {"MoveDown", [&] { ops->MoveDown(tree, {node("A")}); }},
      {"MoveLeft", [&] { ops->MoveLeft(tree, {node("A")}); }},
      {"MoveRight", [&] { ops->MoveRight(tree, {node("Q")}); }},
      {"Drop", [&] { ops->Drop(tree, {node("Q")}, node("A"), TDropPosition::On); }},
      {"Transfer",
       [&] { EXPECT_FALSE(ops->TransferItem(true, note, TAddItemType::atChild, {}, node("Q"), other).isValid()); }},
      {"Sort",
       [&] {
         ops->Sort(tree, node("Q"), {true, false, TItemTreeOps::TSortOptions::FullTree, false});
       }},
      {"Merge",
       [&] {
         ops->MergeAttachments(tree, node("P"), {node("Q")});
         ops->MergeChildrenAndDelete(tree, node("P"), {node("Q")});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    EXPECT_EQ(TreeShape(tree), QStringLiteral("P(A B) Q"));
    EXPECT_EQ(TreeShape(dest), QStringLiteral("T"));
    EXPECT_EQ(Snapshot(), before);
  }
}

}  // namespace
