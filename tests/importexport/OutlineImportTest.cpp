/*
 * Takes outline files the whole way from reader through importer into a database file, then
 * queries the stored rows. A reader turns the fixture into a TImportFile, Import() writes it and
 * returns one record per note, and the ID in that record names the note's item table (Table
 * followed by the ID). Reopen() runs before the queries, so that they look at what outlived the
 * writing session. The last test covers imports that stop halfway.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

#include "common/GuidText.h"
#include "common/SqlText.h"
#include "editor/PageFormat.h"
#include "importexport/EImportError.h"
#include "importexport/KeynoteReader.h"
#include "importexport/OutlineImporter.h"
#include "importexport/TreepadReader.h"
#include "store/TdmFixture.h"

namespace {

QString FixturePath(const char* name) { return QStringLiteral(QLX_IMPORTEXPORT_DATA "/") + QLatin1String(name); }

class OutlineImportTest : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
  }

  std::vector<TNoteRecord> Import(const qlx::TImportFile& file) {
    qlx::TOutlineImporter importer(*dm, 180);
    return importer.Import(file);
  }

  // The Treepad reader yields a single note while the importer takes a file, hence this wrapper.
  static qlx::TImportFile OneNote(qlx::TImportNote note) {
    qlx::TImportFile file;
    file.Notes.push_back(std::move(note));
    return file;
  }

  // "caption parent-caption order" per item in ID order, after reopening.
  QStringList Outline(int note) {
    QStringList lines;
    const QStringList ids = Column(QStringLiteral("select ID from Table%1 order by ID").arg(note));
    for (const QString& id : ids) {
      // ParentID 0 marks a top-level item and is shown as "-".
      const QString parent = Value(QStringLiteral("select ParentID from Table%1 where ID = %2").arg(note).arg(id));
      const QString parentCaption =
          parent == "0" ? QStringLiteral("-")
                        : qlx::UnescapeText(Value(QStringLiteral("select Caption from Table%1 where ID = %2").arg(note).arg(parent)));
      // The three-argument form of arg() fills its places in one pass, so a caption that holds
      // "%2" would not be expanded again. A finished line reads "Grandchild Child 0".
      lines << QStringLiteral("%1 %2 %3")
                   .arg(qlx::UnescapeText(Value(QStringLiteral("select Caption from Table%1 where ID = %2").arg(note).arg(id))),
                        parentCaption,
                        Value(QStringLiteral("select ItemOrder from Table%1 where ID = %2").arg(note).arg(id)));
    }
    return lines;
  }

  int ItemID(int note, const QString& caption) {
    return int(Int(QStringLiteral("select ID from Table%1 where Caption = '%2'").arg(note).arg(qlx::EscapeText(caption))));
  }

  QString PlainText(int note, const QString& caption) { return qlx::PagePlainText(Page(note, ItemID(note, caption))); }

  // Returns void because ASSERT_TRUE needs that. A failure leaves this helper but not the calling
  // test, which goes on with the document as it is.
  void LoadPage(int note, const QString& caption, QTextDocument& document) {
    QString error;
    ASSERT_TRUE(qlx::ReadPage(Page(note, ItemID(note, caption)), document, &error)) << error.toStdString();
  }
};

TEST_F(OutlineImportTest, TreepadFileBecomesOneNoteWithCompleteRows) {
  const std::vector<TNoteRecord> notes = Import(OneNote(qlx::TreepadReader::ReadFile(FixturePath("treepad-2x.hjt"))));
  ASSERT_EQ(notes.size(), 1u);
  Reopen();
  const int note = notes[0].ID;
  EXPECT_EQ(qlx::UnescapeText(Value(QStringLiteral("select Caption from NoteTable where ID = %1").arg(note))),
            "treepad-2x.hjt");
  // The last number counts from 0 among the children of one parent: "Child" and "Second child" are
  // 0 and 1 below the first item, while "Top two" is 1 at the top level.
  EXPECT_EQ(Outline(note), QStringList({QStringLiteral("Caf\u00E9 r\u00E9sum\u00E9 - 0"),
                                        QStringLiteral("Child Caf\u00E9 r\u00E9sum\u00E9 0"), "Grandchild Child 0",
                                        QStringLiteral("Second child Caf\u00E9 r\u00E9sum\u00E9 1"), "Top two - 1"}));
  // The reader separates the lines with LF; the plain text of the stored page has CR LF.
  EXPECT_EQ(PlainText(note, QStringLiteral("Caf\u00E9 r\u00E9sum\u00E9")), QStringLiteral("First line \u20AC euro\r\nSecond line"));
  EXPECT_EQ(PlainText(note, "Second child"), "<b>not markup</b>");
  // Every row is complete: its own GUID, both dates, and no check, lock or encryption.
  const QStringList guids = Column(QStringLiteral("select Guid from Table%1").arg(note));
  // The set drops duplicates, so two rows with the same GUID would bring its size below the five
  // items.
  EXPECT_EQ(QSet<QString>(guids.begin(), guids.end()).size(), 5);
  EXPECT_EQ(Int(QStringLiteral("select count(*) from Table%1 where CDate is null or MDate is null or Guid is null").arg(note)), 0);
  EXPECT_EQ(Int(QStringLiteral("select count(*) from Table%1 where IsCheck or Lock or Encrypt").arg(note)), 0);
}

TEST_F(OutlineImportTest, LevelJumpHangsBelowTheDeepestNodeAbove) {
  const std::vector<TNoteRecord> notes = Import(OneNote(qlx::TreepadReader::ReadFile(FixturePath("treepad-7x.hjt"))));
  Reopen();
  const QString japanese = QStringLiteral("\u65E5\u672C\u8A9E node");
  // The reader reports levels 0, 3 and 0. No item exists at level 1 or 2, so the second one
  // becomes a direct child of the first, with order 0.
  EXPECT_EQ(Outline(notes[0].ID),
            QStringList({japanese + " - 0", QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442 ") + japanese + " 0",
                         "Back to top - 1"}));
  EXPECT_EQ(PlainText(notes[0].ID, japanese), "Rich bold text");
}

TEST_F(OutlineImportTest, KeynoteFileGivesNotesLinksAndPictures) {
  const std::vector<TNoteRecord> notes = Import(qlx::KeynoteReader::ReadFile(FixturePath("keynote-3x.knt")));
  ASSERT_EQ(notes.size(), 2u);
  Reopen();
  const QString soup = QStringLiteral("Soup \u00E0 l'oignon");
  EXPECT_EQ(Outline(notes[0].ID), QStringList({"Recipes - 0", soup + " Recipes 0", "Plain entry Recipes 1",
                                               soup + " - 1"}));
  EXPECT_EQ(PlainText(notes[0].ID, "Plain entry"), "plain one\r\n%* not a marker");
  QTextDocument recipes;
  LoadPage(notes[0].ID, "Recipes", recipes);
  QStringList hrefs;
  int pictures = 0;
  // Qt holds links and pictures as character formats of text fragments, so each fragment of each
  // block is visited.
  for (QTextBlock block = recipes.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().isAnchor()) hrefs << it.fragment().charFormat().anchorHref();
      if (it.fragment().charFormat().isImageFormat()) ++pictures;
    }
  // The expected link is built from the GUID that the target row received, read back from the
  // store instead of being fixed here.
  const QUuid plainEntry = dm->GetGuid(notes[0].ID, ItemID(notes[0].ID, "Plain entry"));
  EXPECT_EQ(hrefs, QStringList({QStringLiteral("qlx://") + qlx::GuidToText(plainEntry)}));
  EXPECT_EQ(pictures, 1);
  // The RTF that the KeyNote reader hands over still contains \'11 and \'12 around its markers, so
  // they have to go when the page is made.
  EXPECT_FALSE(recipes.toPlainText().contains(QChar(0x11))) << "hidden markers never show as text";
  EXPECT_EQ(Outline(notes[1].ID), QStringList({"Empty - 0"}));
  EXPECT_EQ(dm->GetItemTagList(notes[0].ID, ItemID(notes[0].ID, "Recipes")), QStringList({"ToDo"}));
  EXPECT_EQ(dm->GetTagList(), QStringList({"ToDo"}));
}

TEST_F(OutlineImportTest, FailureOrAbortWritesNothingOfThatNote) {
  const auto before = Snapshot();
  // A page that the RTF reader refuses ends the import before anything stays.
  qlx::TImportNote bad;
  bad.Caption = "bad";
  bad.Nodes.resize(2);
  bad.Nodes[0].Caption = "fine";
  bad.Nodes[0].Text = "text";
  bad.Nodes[1].Caption = "deep";
  bad.Nodes[1].PageKind = qlx::TImportPageKind::Rtf;
  // 20000 groups are opened and none is closed. The valid node before this one makes the failure
  // come late, so an unchanged snapshot shows that it was not left behind either.
  bad.Nodes[1].Rtf = "{\\rtf1 " + QByteArray(20000, '{') + "x";
  EXPECT_THROW(Import(OneNote(bad)), EImportError);
  EXPECT_EQ(Snapshot(), before);

  // An abort after the first note keeps that note and nothing of the second.
  qlx::TImportFile two = qlx::KeynoteReader::ReadFile(FixturePath("keynote-2x.knt"));
  // Built here and not through Import(), because the test sets OnProgress and still needs
  // Written() after the exception.
  qlx::TOutlineImporter importer(*dm, 180);
  // Returning false stops the import, here once the count reaches 3. The first two notes have one
  // node each and the third has five, so those two are complete and stay.
  importer.OnProgress = [](int done, int) { return done < 3; };
  EXPECT_THROW(importer.Import(two), EImportError);
  ASSERT_EQ(importer.Written().size(), 2u);
  Reopen();
  EXPECT_EQ(Column("select Caption from NoteTable order by NoteOrder"), QStringList({"Ideas", "Plain notes"}));
}

}  // namespace
