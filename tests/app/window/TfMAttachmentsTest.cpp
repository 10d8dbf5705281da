// The attachment pane and its commands through the real window, a real notes
// file and real files: adding, opening (the "file" URL handler stands in for
// the desktop, so nothing outside starts), taking changed copies back,
// saving, moving, deleting, dropping in, the show modes and the picker.

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include "WindowFixture.h"
#include "app/window/TMainActions.h"
#include "app/window/TMainStatusBar.h"
#include "app/window/TPlaceDialog.h"
#include "attachments/AttachmentPacking.h"
#include "attachments/TAttachments.h"
#include "attachments/widget/TAttachListView.h"
#include "attachments/widget/TAttachPane.h"
#include "attachments/widget/TOpenWithDialog.h"
#include "attachments/widget/TfrmAttachList.h"
#include "editor/PageFormat.h"
#include "protection/ItemCipher.h"
#include "store/StoreSql.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace {

// Receives the files the window asks the desktop to open.
class TOpenedFiles : public QObject {
  Q_OBJECT

 public:
  // The handler is called by the slot's name, which needs the meta-object from Q_OBJECT and the
  // moc include at the end.
  TOpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  // The handler must be removed before this object is gone, or a later "file" URL would be sent to
  // a dead receiver.
  ~TOpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QStringList Files;

 public slots:
  void Open(const QUrl& AUrl) { Files << AUrl.toLocalFile(); }
};

// A file that can't be opened gives "<missing>", so a comparison tells it apart from a file that
// is there but empty.
QByteArray ReadAll(const QString& APath) {
  QFile file(APath);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& APath, const QByteArray& AData) {
  QDir().mkpath(QFileInfo(APath).absolutePath());
  QFile file(APath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(AData);
}

// Saves new content into an opened copy, as another program would, one
// second later than the copy's time so the change is seen on any file system.
void EditCopy(const QString& APath, const QByteArray& AData) {
  // The time is read before the write. Since it grows by one second from the copy's last time,
  // several edits in a row each get a later time, even within the same real second.
  const QDateTime before = QFileInfo(APath).lastModified();
  WriteAll(APath, AData);
  QFile file(APath);
  // setFileTime needs an open file, and ReadWrite opens it without cutting off the content just
  // written.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(before.addSecs(1), QFileDevice::FileModificationTime));
}

// Answers every message box shown while it lives and keeps their texts.
class TBoxWatch {
 public:
  // A message box blocks its caller in an event loop of its own, so the answer has to come from a
  // timer that fires inside that loop. Create the watch before the call that may show a box, and
  // keep it alive until that call returns.
  explicit TBoxWatch(QMessageBox::StandardButton AButton, std::function<void(QMessageBox&)> ALook = {}) {
    FTimer.setInterval(10);
    // The connection captures this. That holds because the timer is a member and stops with the
    // object.
    QObject::connect(&FTimer, &QTimer::timeout, [this, AButton, ALook] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      // The look comes before the click, while the box is still open, so it can take a picture of
      // it.
      if (ALook) ALook(*box);
      // An entry reads "title|text|informative text". Without an informative text it ends in a
      // bar, as in the expected strings below.
      Shown << box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') + box->informativeText();
      // A box without the wanted button is rejected, so an unexpected box can't hang the test; its
      // text is still in Shown.
      if (QAbstractButton* button = box->button(AButton)) button->click();
      else box->reject();
    });
    FTimer.start();
  }
  QStringList Shown;

 private:
  QTimer FTimer;
};

}  // namespace

class TfMAttachmentsTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    setting->AutoBackup = false;
    source = Path(QStringLiteral("source"));
    QDir().mkpath(source);
  }

  // The notes file is made once and then used again, so a second call after a close reads back
  // what was stored. A test may also set notesFile first to open a file it prepared. The window
  // starts on item a1 of Alpha.
  void OpenFile(bool AReadOnly = false) {
    if (notesFile.isEmpty()) notesFile = MakeTwoNoteFile(QStringLiteral("attach.qlx"));
    // The read-only choice is made before the file is opened, because the opening is what uses it.
    Window().SetReadOnlyCheck(AReadOnly);
    Window().NoteFileOpen(notesFile, QString(), alpha, a1);
    ASSERT_TRUE(Window().FileIsOpen());
  }

  // The same name overwrites the earlier source file. That is how tests get two attachments of one
  // name with different content.
  QString SourceFile(const QString& AName, const QByteArray& AData) {
    const QString path = QDir(source).filePath(AName);
    WriteAll(path, AData);
    return path;
  }

  TAttachPane& Pane() { return *Window().AttachPane(); }
  TAttachListModel& List() { return Pane().Model(); }
  QAction* Command(QStringView AName) { return Window().Actions()->Action(AName); }
  // Returns a reference into the note's model, so each call shows the count as the tree has it
  // now.
  TItemInfo& InfoOf(int ANoteID, int AItemID) {
    TItemTreeModel& model = *Window().NoteOfID(ANoteID)->Model;
    return model.Info(model.IndexOfID(AItemID));
  }

  QStringList Names() {
    QStringList names;
    for (const TAttachItem& item : List().Items()) names << item.Name;
    return names;
  }
  QString Cell(int ARow, int AColumn) { return List().index(ARow, AColumn).data().toString(); }

  // Rows are positions in the list as it stands, so they shift after sorting or deleting. Use
  // RowOfID where the attachment matters and not its place.
  void SelectRows(const QList<int>& ARows) {
    QTreeView* view = Pane().View();
    view->clearSelection();
    for (int row : ARows)
      view->selectionModel()->select(List().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // Takes the last entry of the list as the new one, which holds as long as the new attachment is
  // appended there.
  int AddOne(const QString& APath, TAttachKind AKind = akEmbedded, bool ARelative = false) {
    EXPECT_TRUE(Window().AddAttachmentPaths(AKind, {APath}, ARelative));
    return List().Items().back().AID;
  }

  // Fills the next file dialog and accepts it (or cancels it).
  void OnFileDialog(std::function<void(QFileDialog&)> AFill, bool AAccept = true) {
    // The handler has to be set up before the command is triggered, since the command doesn't
    // return until the dialog is closed. An ASSERT inside ends just the handler and not the test.
    OnDialog<QDialog>(
        [AFill](QDialog& ADialog) {
          auto* files = qobject_cast<QFileDialog*>(&ADialog);
          ASSERT_NE(files, nullptr);
          AFill(*files);
        },
        AAccept);
  }

  // These are the bytes as they lie in the store, neither unpacked nor deciphered.
  QByteArray Stored(int AAttachID) { return dm->GetAttachData(AAttachID)->readAll(); }

  QString notesFile;
  QString source;
};

// --- The pane's cells, sorting and the status panel --------------------------------

TEST_F(TfMAttachmentsTest, PaneListsEachKindWithItsCellsAndSortsByColumn) {
  OpenFile();
  Window().SetAttachShow(qlx::TAttachShow::asVisible);
  const QString empty = SourceFile(QStringLiteral("empty.txt"), {});
  const QString small = SourceFile(QStringLiteral("b-small.bin"), QByteArray(1024, 'x'));
  const QString large = SourceFile(QStringLiteral("C-large.dat"), QByteArray(2'000'000, 'y'));
  // The list keeps the order of adding until a header is clicked: the three files are rows 0 to 2,
  // and the two links that follow are rows 3 and 4.
  ASSERT_TRUE(Window().AddAttachmentPaths(akEmbedded, {empty, small, large}, false));
  AddOne(small, akFileLink);
  AddOne(source, akFolderLink);

  ASSERT_EQ(List().rowCount(), 5);
  // Sizes: trunc(bytes / 1024) + 1 with separators; links show "-".
  EXPECT_EQ(Cell(0, TAttachListModel::colSize), QStringLiteral("1 KB"));
  // An exact multiple still gains one: 1024 / 1024 + 1 = 2.
  EXPECT_EQ(Cell(1, TAttachListModel::colSize), QStringLiteral("2 KB"));
  // 2,000,000 / 1024 is 1953.1, cut to 1953, plus 1 gives 1,954.
  EXPECT_EQ(Cell(2, TAttachListModel::colSize), QStringLiteral("1,954 KB"));
  for (int row : {3, 4}) {
    EXPECT_EQ(Cell(row, TAttachListModel::colSize), QStringLiteral("-"));
    EXPECT_EQ(Cell(row, TAttachListModel::colPackSize), QStringLiteral("-"));
  }
  EXPECT_EQ(Cell(3, TAttachListModel::colTarget), small);
  EXPECT_EQ(Cell(4, TAttachListModel::colTarget), source);
  EXPECT_TRUE(Cell(0, TAttachListModel::colTarget).isEmpty());
  // Just the date part is compared, since the time of day can't be known in advance.
  const QDateTime now = QDateTime::currentDateTime();
  EXPECT_TRUE(Cell(0, TAttachListModel::colModified).startsWith(now.toString(QStringLiteral("yyyy-M-d"))));
  EXPECT_FALSE(List().index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_EQ(Window().MainStatusBar()->PanelText(7), QStringLiteral("(5)"));
  // The tree keeps its own count, and it has to agree with the status panel.
  EXPECT_EQ(InfoOf(alpha, a1).AttachCount, 5);

  // Names without regard to case; each column keeps its own direction.
  QHeaderView* header = Pane().View()->header();
  // The signal stands in for a click on the header. The first click on a column sorts upward, and
  // "C-large.dat" comes after "b-small.bin" because case is ignored.
  emit header->sectionClicked(TAttachListModel::colName);
  EXPECT_EQ(Names(), (QStringList{"b-small.bin", "b-small.bin", "C-large.dat", "empty.txt", "source"}));
  emit header->sectionClicked(TAttachListModel::colSize);  // links count as 0 bytes
  EXPECT_EQ(List().Item(4).Name, QStringLiteral("C-large.dat"));
  // Name was sorted upward two clicks ago, so this click turns it downward even though Size was
  // clicked in between.
  emit header->sectionClicked(TAttachListModel::colName);
  EXPECT_EQ(Names(), (QStringList{"source", "empty.txt", "C-large.dat", "b-small.bin", "b-small.bin"}));
  emit header->sectionClicked(TAttachListModel::colSize);
  EXPECT_EQ(List().Item(0).Name, QStringLiteral("C-large.dat"));

  // The list belongs to the focused item and is read again from the store.
  Window().JumpToItem(alpha, a2);
  EXPECT_EQ(List().rowCount(), 0);
  EXPECT_EQ(Window().MainStatusBar()->PanelText(7), QStringLiteral("(None)"));
  Window().JumpToItem(alpha, a1);
  EXPECT_EQ(List().rowCount(), 5);
  SaveShot(Window(), QStringLiteral("attachment-pane"));
}

TEST_F(TfMAttachmentsTest, ShowModesDecideThePaneAndThePanelTogglesIt) {
  OpenFile();
  // In this mode the pane is visible exactly while the focused item has attachments, so the first
  // one added brings it up and moving to A2 hides it.
  Window().SetAttachShow(qlx::TAttachShow::asAuto);
  EXPECT_FALSE(Pane().isVisible()) << "A1 has no attachments";
  AddOne(SourceFile(QStringLiteral("a.txt"), "a"));
  EXPECT_TRUE(Pane().isVisible());
  Window().JumpToItem(alpha, a2);
  EXPECT_FALSE(Pane().isVisible());
  Window().JumpToItem(alpha, a1);
  EXPECT_TRUE(Pane().isVisible());
  EXPECT_TRUE(Command(u"AttachShowAuto")->isChecked());

  Command(u"AttachShowHidden")->trigger();
  EXPECT_FALSE(Pane().isVisible());
  EXPECT_EQ(cfg->AttachShow, qlx::TAttachShow::asHide);
  AddOne(SourceFile(QStringLiteral("b.txt"), "b"));
  EXPECT_FALSE(Pane().isVisible()) << "Keep Hidden stays hidden while attachments are added";

  // A click on the attachment panel toggles the pane.
  emit Window().MainStatusBar()->PanelClicked(7);
  EXPECT_TRUE(Pane().isVisible());
  EXPECT_TRUE(Command(u"ViewAttachmentPane")->isChecked());
  emit Window().MainStatusBar()->PanelClicked(7);
  EXPECT_FALSE(Pane().isVisible());

  Command(u"AttachShowVisible")->trigger();
  EXPECT_TRUE(Pane().isVisible());
  Window().JumpToItem(alpha, a2);
  EXPECT_TRUE(Pane().isVisible()) << "Keep Visible shows the pane for an item without attachments";
  EXPECT_TRUE(Command(u"AttachShowVisible")->isChecked());

  // Closing the file hides the pane although the mode is still Keep Visible.
  Window().NoteFileClose(true);
  EXPECT_FALSE(Pane().isVisible());
}

TEST_F(TfMAttachmentsTest, CancellingTheProgressOfLargeFilesAddsNothing) {
  OpenFile();
  const QString small = SourceFile(QStringLiteral("small.txt"), "s");
  // Nine megabytes keep the adding busy long enough for the progress dialog to appear, which the
  // check of "shown" depends on.
  const QString large = SourceFile(QStringLiteral("large.bin"), QByteArray(9 * 1024 * 1024, 'L'));
  bool shown = false;
  QTimer cancel;
  cancel.setInterval(5);
  // The adding runs inside the call below, so the cancel must come from a timer that fires while
  // the progress dialog handles events.
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    for (QProgressDialog* progress : Window().findChildren<QProgressDialog*>())
      if (progress->isVisible()) {
        shown = true;
        progress->cancel();
      }
  });
  cancel.start();
  TBoxWatch boxes(QMessageBox::Close);
  // The small file comes first and is quickly done, yet nothing of it may remain. A cancel drops
  // the whole batch from the list, the store, the tree's count and the panel.
  EXPECT_FALSE(Window().AddAttachmentPaths(akEmbedded, {small, large}, false));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(boxes.Shown.isEmpty()) << "a cancel is no error";
  EXPECT_EQ(List().rowCount(), 0);
  EXPECT_EQ(dm->GetAttachCount(alpha, a1), 0);
  EXPECT_EQ(InfoOf(alpha, a1).AttachCount, 0);
  EXPECT_EQ(Window().MainStatusBar()->PanelText(7), QStringLiteral("(None)"));
}

// --- Opening and taking changed copies back -----------------------------------------

TEST_F(TfMAttachmentsTest, OpenWritesTheCopyAndAsksOncePerChange) {
  OpenFile();
  TOpenedFiles opened;
  const int first = AddOne(SourceFile(QStringLiteral("notes.txt"), "first version"));
  // This overwrites the source of the first attachment. Both are embedded, so the first still has
  // to open with its own content.
  const int second = AddOne(SourceFile(QStringLiteral("notes.txt"), "other"));
  SelectRows({0, 1});
  Command(u"AttachOpen")->trigger();
  ASSERT_EQ(opened.Files.size(), 2);
  const QString copy = opened.Files[0];
  EXPECT_EQ(ReadAll(copy), QByteArray("first version"));
  EXPECT_EQ(ReadAll(opened.Files[1]), QByteArray("other"));
  // Copies go into the folder the window keeps for opened attachments, and not beside the source
  // files.
  EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(Window().AttachmentFolder().Path()).absoluteFilePath());
  EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("notes.txt"));
  EXPECT_TRUE(QFileInfo(opened.Files[1]).fileName().startsWith(QStringLiteral("notes_")))
      << "the second copy of the same name gets a free name";

  {
    TBoxWatch nothing(QMessageBox::No);
    // Called directly in place of whatever makes the window look for changes in normal use.
    Window().CheckOpenedAttachments();
    EXPECT_TRUE(nothing.Shown.isEmpty()) << "nothing changed yet";
  }
  EditCopy(copy, "edited elsewhere");
  {
    TBoxWatch yes(QMessageBox::Yes, [](QMessageBox& ABox) { SaveShot(ABox, QStringLiteral("update-attachment")); });
    Window().CheckOpenedAttachments();
    ASSERT_EQ(yes.Shown.size(), 1);
    EXPECT_EQ(yes.Shown[0], QStringLiteral("Update attachment|") + copy +
                                QStringLiteral(" has been changed, Update attachment with this file?|"));
  }
  // "edited elsewhere" has 16 bytes, so the list shows the size of the new content.
  EXPECT_EQ(List().Item(List().RowOfID(first)).Size, qint64(16));
  {
    TBoxWatch again(QMessageBox::Yes);
    // Taking the change over must also record the copy's new time, or the same change would be
    // asked about again.
    Window().CheckOpenedAttachments();
    EXPECT_TRUE(again.Shown.isEmpty()) << "asked once per change";
  }
  // The store holds the new content: opening again writes it.
  SelectRows({List().RowOfID(first)});
  Command(u"AttachOpen")->trigger();
  EXPECT_EQ(ReadAll(opened.Files.last()), QByteArray("edited elsewhere"));

  // No: not asked again until the file changes again.
  const QString copy2 = opened.Files[1];
  EditCopy(copy2, "changed twice");
  {
    TBoxWatch no(QMessageBox::No);
    Window().CheckOpenedAttachments();
    // The second check finds the same file time as the first, and the answer No is remembered for
    // it. The count stays at one.
    EXPECT_EQ(no.Shown.size(), 1);
    Window().CheckOpenedAttachments();
    EXPECT_EQ(no.Shown.size(), 1);
  }
  EditCopy(copy2, "changed three times");
  {
    TBoxWatch asked(QMessageBox::No);
    Window().CheckOpenedAttachments();
    EXPECT_EQ(asked.Shown.size(), 1);
  }
  // Still the 5 bytes of "other" after two refused changes.
  EXPECT_EQ(List().Item(List().RowOfID(second)).Size, qint64(5)) << "No keeps the stored attachment";

  // A deleted attachment is not asked about; its copy goes with the folder.
  SelectRows({List().RowOfID(second)});
  {
    TBoxWatch ok(QMessageBox::Ok);
    Command(u"AttachDelete")->trigger();
    ASSERT_EQ(ok.Shown.size(), 1);
    EXPECT_EQ(ok.Shown[0], QStringLiteral("Quillnest|Are you sure you want to delete attachment 'notes.txt'?|"
                                          "Attachment will be permanently deleted and the target file of the "
                                          "shortcut will not be deleted."));
    // The copy is still on disk after its attachment was deleted. Changing it must bring no
    // question, so the one box counted is the delete question.
    EditCopy(copy2, "changed after all");
    Window().CheckOpenedAttachments();
    EXPECT_EQ(ok.Shown.size(), 1);
  }
  // A record that doesn't exist comes back with the AID -1.
  EXPECT_EQ(dm->GetAttachRecord(second).AID, -1);
  // The path is read before the close, because the folder is expected to be gone afterwards.
  const QString folder = Window().AttachmentFolder().Path();
  {
    TBoxWatch none(QMessageBox::Yes);
    Window().NoteFileClose(true);
    EXPECT_TRUE(none.Shown.isEmpty());
  }
  EXPECT_FALSE(QFileInfo::exists(folder)) << "the attachment folder goes when the file closes";
}

TEST_F(TfMAttachmentsTest, ChangedCopiesAreAskedAboutAtClose) {
  OpenFile();
  TOpenedFiles opened;
  const int id = AddOne(SourceFile(QStringLiteral("late.txt"), "before"));
  SelectRows({0});
  Command(u"AttachOpen")->trigger();
  ASSERT_EQ(opened.Files.size(), 1);
  EditCopy(opened.Files[0], "saved just before closing");
  {
    TBoxWatch yes(QMessageBox::Yes);
    // The question has to come while the store is still open, so that a Yes can be written.
    Window().NoteFileClose(true);
    EXPECT_EQ(yes.Shown.size(), 1);
  }
  OpenFile();
  // The file was opened anew, so the 25 bytes of "saved just before closing" come from disk and
  // not from memory.
  EXPECT_EQ(dm->GetAttachRecord(id).S, 25);
}

TEST_F(TfMAttachmentsTest, ReadOnlyFileKeepsTheChangedCopy) {
  OpenFile();
  AddOne(SourceFile(QStringLiteral("report.txt"), "original"));
  // The attachment has to be added while the file can be written; the same file is then opened
  // again as read-only.
  Window().NoteFileClose(true);
  OpenFile(true);
  ASSERT_TRUE(Window().FileIsReadonly());
  TOpenedFiles opened;
  SelectRows({0});
  Command(u"AttachOpen")->trigger();
  ASSERT_EQ(opened.Files.size(), 1);
  EditCopy(opened.Files[0], "my changes");
  {
    TBoxWatch told(QMessageBox::Close);
    Window().CheckOpenedAttachments();
    ASSERT_EQ(told.Shown.size(), 1);
    EXPECT_TRUE(told.Shown[0].contains(QStringLiteral("read-only"))) << told.Shown[0].toStdString();
    // The change can't go into the store, so the box names the folder where the copy will be kept.
    EXPECT_TRUE(told.Shown[0].contains(QDir::toNativeSeparators(Window().KeptAttachmentsFolder())));
    Window().CheckOpenedAttachments();
    EXPECT_EQ(told.Shown.size(), 1) << "told once per change";
    Window().NoteFileClose(true);
    // Closing tells about the copy once more, this time by its file name. The content is checked
    // after the close, when the opened copy's own folder no longer counts.
    ASSERT_EQ(told.Shown.size(), 2);
    EXPECT_TRUE(told.Shown[1].contains(QStringLiteral("report.txt")));
  }
  EXPECT_EQ(ReadAll(QDir(Window().KeptAttachmentsFolder()).filePath(QStringLiteral("report.txt"))),
            QByteArray("my changes"));
}

TEST_F(TfMAttachmentsTest, LinksOpenTheirTargetAndAMissingOneIsReported) {
  OpenFile();
  TOpenedFiles opened;
  const QString target = SourceFile(QStringLiteral("linked.txt"), "linked");
  AddOne(target, akFileLink, true);
  // The stored target is relative, but what is opened below is the full path, so the link is
  // resolved against the notes file's folder.
  EXPECT_EQ(List().Item(0).Target, QStringLiteral("source/linked.txt")) << "relative to the notes file's folder";
  AddOne(source, akFolderLink);
  SelectRows({0, 1});
  Command(u"AttachOpen")->trigger();
  EXPECT_EQ(opened.Files, (QStringList{target, source}));

  QFile::remove(target);
  SelectRows({0});
  TBoxWatch error(QMessageBox::Close);
  Command(u"AttachOpen")->trigger();
  ASSERT_EQ(error.Shown.size(), 1);
  EXPECT_EQ(error.Shown[0], QStringLiteral("Quillnest|Can't find this target, Maybe it has been deleted or moved.|"));
  // The missing target was never passed to the desktop, so the two files from before are all there
  // is.
  EXPECT_EQ(opened.Files.size(), 2);
  // An ID that isn't in the store gives false and a message of its own.
  EXPECT_FALSE(Window().OpenAttachment(987654));
  EXPECT_TRUE(error.Shown.last().contains(QStringLiteral("Can't find the specified attachment")));
}

// --- Enciphered items ------------------------------------------------------------------

TEST_F(TfMAttachmentsTest, AttachmentsOfAnEncipheredItemAreStoredEnciphered) {
  const QByteArray password = QByteArrayLiteral("item secret");
  notesFile = MakeTwoNoteFile(QStringLiteral("secret.qlx"));
  // The file is prepared through dm without the window: the page of a2 is replaced by an
  // enciphered one and the password is set for the file. It is closed again so that OpenFile can
  // open it in the usual way.
  dm->OpenFile(notesFile, QString());
  QBuffer page;
  page.setData(qlx::EncryptBytes(qlx::PageFromPlainText(QStringLiteral("hidden")), password));
  page.open(QIODevice::ReadOnly);
  dm->EditRVFDataWithEncrypt(alpha, a2, page, true);
  dm->SetNotePass(password, QStringLiteral("hint"));
  dm->CloseFile();
  OpenFile();
  // The session password is set after the file is open and before the jump, so it is at hand when
  // the enciphered item gets the focus.
  dm->SetSessionItemPassword(password);
  Window().JumpToItem(alpha, a2);
  ASSERT_TRUE(InfoOf(alpha, a2).Encrypt);

  const QByteArray content(50'000, 'e');
  const int id = AddOne(SourceFile(QStringLiteral("secret.bin"), content));
  const QByteArray stored = Stored(id);
  // Plain packed data of this size would pass the check, so a failure shows that the stored bytes
  // went through the cipher.
  EXPECT_FALSE(AttachmentPacking::IsIntact(stored, content.size())) << "stored as plain packed data";
  // The packed size counts the bytes really stored, with whatever the cipher adds.
  EXPECT_EQ(List().Item(0).PackSize, stored.size());
  EXPECT_TRUE(dm->AttachIsEncrypt(id));

  TOpenedFiles opened;
  SelectRows({0});
  Command(u"AttachOpen")->trigger();
  ASSERT_EQ(opened.Files.size(), 1);
  EXPECT_EQ(ReadAll(opened.Files[0]), content);
  EditCopy(opened.Files[0], "changed secret");
  {
    TBoxWatch yes(QMessageBox::Yes);
    Window().CheckOpenedAttachments();
    EXPECT_EQ(yes.Shown.size(), 1);
  }
  const QByteArray updated = Stored(id);
  // 14 is the length of "changed secret". Taking a change back must encipher again, or the update
  // would leave the content readable in the store.
  EXPECT_FALSE(AttachmentPacking::IsIntact(updated, 14));
  EXPECT_EQ(dm->GetAttachRecord(id).PS, updated.size());
  // Opened again, the enciphered update reads back as the changed file.
  Command(u"AttachOpen")->trigger();
  ASSERT_EQ(opened.Files.size(), 2);
  EXPECT_EQ(ReadAll(opened.Files[1]), QByteArray("changed secret"));
}

// --- Saving, moving, naming ------------------------------------------------------------

TEST_F(TfMAttachmentsTest, SaveWritesEachKindIntoTheChosenFolder) {
  OpenFile();
  const QString linked = SourceFile(QStringLiteral("linked.txt"), "linked text");
  AddOne(SourceFile(QStringLiteral("embedded.txt"), "embedded text"));
  AddOne(linked, akFileLink);
  AddOne(source, akFolderLink);
  // The target is a folder of its own, apart from the source files, so what is found in it can
  // only come from saving.
  const QString out = Path(QStringLiteral("out"));
  QDir().mkpath(out);
  SelectRows({0, 1, 2});
  OnFileDialog([&](QFileDialog& d) { d.setDirectory(out); });
  Command(u"AttachSave")->trigger();
  EXPECT_EQ(ReadAll(out + QStringLiteral("/embedded.txt")), QByteArray("embedded text"));
  EXPECT_EQ(ReadAll(out + QStringLiteral("/linked.txt")), QByteArray("linked text"));
  EXPECT_EQ(QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 2) << "a folder link writes nothing";

  // Save as: cancelling one dialog stops the rest.
  int dialogs = 0;
  // All three rows are still selected. One dialog in total shows that the cancel ends the whole
  // command and not just the first file.
  OnFileDialog([&](QFileDialog&) { ++dialogs; }, false);
  Command(u"AttachSaveAs")->trigger();
  EXPECT_EQ(dialogs, 1);
}

TEST_F(TfMAttachmentsTest, HostileStoredNamesNeverLeaveTheTargetFolder) {
  OpenFile();
  TOpenedFiles opened;
  // The absolute name points into this test's own folder, so that a fault
  // cannot write anywhere else on the machine.
  const QStringList names{"../x", Path(QStringLiteral("abs")), "", ".", "..", "a/../../y"};
  for (const QString& name : names) {
    // Adding takes the name from the source file, so the odd name is written into the store
    // afterwards. The content is the name plus "!", which tells the copies apart when they get
    // other file names.
    const int id = AddOne(SourceFile(QStringLiteral("plain.txt"), name.toUtf8() + "!"));
    dm->ExecSQL(StoreSql::Format("UPDATE Attach SET Name = '%s' WHERE AID = %d", {StoreSql::Esc(name), id}));
  }
  // The list still holds the names from the adding; leaving the item and coming back reads the
  // changed ones.
  Window().JumpToItem(alpha, a2);
  Window().JumpToItem(alpha, a1);
  ASSERT_EQ(List().rowCount(), names.size());
  QList<int> all;
  for (int row = 0; row < names.size(); ++row) all << row;

  TBoxWatch errors(QMessageBox::Close);
  SelectRows(all);
  Command(u"AttachOpen")->trigger();
  ASSERT_EQ(opened.Files.size(), names.size());
  const QString folder = QFileInfo(Window().AttachmentFolder().Path()).canonicalFilePath();
  for (int i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    // Canonical paths resolve ".." and links, so they compare the folders where the copies really
    // are.
    EXPECT_EQ(QFileInfo(opened.Files[i]).canonicalPath(), folder);
    EXPECT_EQ(ReadAll(opened.Files[i]), names[i].toUtf8() + "!");
  }

  // Two levels deep, so that a climbing name would land inside the test's own folder: "../x" as
  // deep/x and "a/../../y" as deep/y.
  const QString out = Path(QStringLiteral("deep/out"));
  QDir().mkpath(out);
  SelectRows(all);
  OnFileDialog([&](QFileDialog& d) { d.setDirectory(out); });
  Command(u"AttachSave")->trigger();
  EXPECT_TRUE(errors.Shown.isEmpty()) << errors.Shown.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("abs"))));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("deep/x"))));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("deep/y"))));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("y"))));
  // Each entry must be a plain file; a folder "a" would mean that a part of a name was used as a
  // path.
  for (const QString& entry : QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries))
    EXPECT_TRUE(QFileInfo(QDir(out).filePath(entry)).isFile()) << entry.toStdString();
  EXPECT_GE(QDir(out).entryList(QDir::NoDotAndDotDot | QDir::Files).size(), 1);
}

TEST_F(TfMAttachmentsTest, MoveRenameAndCommentUpdateStoreListAndCounts) {
  OpenFile();
  const int kept = AddOne(SourceFile(QStringLiteral("kept.txt"), "k"));
  const int moved = AddOne(SourceFile(QStringLiteral("moved.txt"), "m"));
  Window().JumpToItem(beta, b1);  // counted: its count follows the move
  Window().JumpToItem(alpha, a1);
  ASSERT_EQ(InfoOf(beta, b1).AttachCount, 0);

  SelectRows({1});
  QString prompt;
  OnDialog<TPlaceDialog>([&](TPlaceDialog& d) {
    // The prompt is found by its first word and compared after the command, when the dialog has
    // closed.
    for (QLabel* label : d.findChildren<QLabel*>())
      if (label->text().startsWith(QStringLiteral("Select"))) prompt = label->text();
    auto* tree = d.findChild<QTreeWidget*>();
    QTreeWidgetItem* betaTop = tree->topLevelItem(1);
    betaTop->setExpanded(true);
    // A note can be selected in the tree, but attachments belong to items, so Ok stays disabled
    // until an item is chosen.
    tree->setCurrentItem(betaTop);
    EXPECT_FALSE(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled()) << "a note is no target";
    tree->setCurrentItem(betaTop->child(0));
  });
  Command(u"AttachMoveTo")->trigger();
  EXPECT_EQ(prompt, QStringLiteral("Select the place where you want to move: 'moved.txt'."));
  EXPECT_EQ(Names(), QStringList{QStringLiteral("kept.txt")});
  // Both counts must follow the move, the source going from 2 to 1 and the target from 0 to 1.
  EXPECT_EQ(InfoOf(alpha, a1).AttachCount, 1);
  EXPECT_EQ(InfoOf(beta, b1).AttachCount, 1);
  ASSERT_EQ(dm->GetAttachRecords(beta, b1).size(), 1u);
  // The record keeps its AID in the new item.
  EXPECT_EQ(dm->GetAttachRecords(beta, b1).front().AID, moved);

  SelectRows({0});
  OnDialog<QInputDialog>([](QInputDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Rename"));
    EXPECT_EQ(d.labelText(), QStringLiteral("New name:"));
    // The blanks at both ends are cut off, and ":" and "?" each become "_": " a:b?.txt " ends up
    // as "a_b_.txt".
    d.setTextValue(QStringLiteral(" a:b?.txt "));
  });
  Command(u"AttachRename")->trigger();
  EXPECT_EQ(List().Item(0).Name, QStringLiteral("a_b_.txt"));
  // Nothing is left of this name once it is trimmed, so the old name must stay.
  OnDialog<QInputDialog>([](QInputDialog& d) { d.setTextValue(QStringLiteral("   ")); });
  Command(u"AttachRename")->trigger();
  EXPECT_EQ(dm->GetAttachRecord(kept).Name, QStringLiteral("a_b_.txt"));

  OnDialog<QInputDialog>([](QInputDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Add Comment"));
    EXPECT_EQ(d.labelText(), QStringLiteral("Comment on <a_b_.txt>:"));
    // The apostrophe would end a quoted SQL string early, so this also checks that the comment is
    // escaped on its way to the store.
    d.setTextValue(QStringLiteral("it's mine"));
  });
  Command(u"AttachComment")->trigger();
  EXPECT_EQ(Cell(0, TAttachListModel::colComment), QStringLiteral("it's mine"));
  EXPECT_EQ(dm->GetAttachRecord(kept).Cmt, QStringLiteral("it's mine"));

  // Deleting several names each of them; a link's target stays.
  const QString target = SourceFile(QStringLiteral("target.txt"), "t");
  AddOne(target, akFileLink);
  // Row 0 is the embedded file and row 1 the link, so the question covers both kinds at once.
  SelectRows({0, 1});
  TBoxWatch ok(QMessageBox::Ok);
  Command(u"AttachDelete")->trigger();
  ASSERT_EQ(ok.Shown.size(), 1);
  EXPECT_EQ(ok.Shown[0], QStringLiteral("Quillnest|Are you sure you want to delete the following 2 attachments?|"
                                        "a_b_.txt\ntarget.txt\n\nAttachments will be permanently deleted and the "
                                        "target file of the shortcut will not be deleted."));
  EXPECT_EQ(List().rowCount(), 0);
  EXPECT_EQ(Window().MainStatusBar()->PanelText(7), QStringLiteral("(None)"));
  EXPECT_TRUE(QFileInfo::exists(target));
}

// --- Dropping in -------------------------------------------------------------------------

TEST_F(TfMAttachmentsTest, DropAddsCopiesOrWithShiftCtrlLinks) {
  OpenFile();
  Window().SetAttachShow(qlx::TAttachShow::asVisible);
  const QString file = SourceFile(QStringLiteral("dropped.txt"), "dropped");
  TAttachListView* view = Pane().View();
  // Sends what a real drag sends: first the enter event, which the view has to accept, then the
  // drop. Both go to the viewport, and the mime data must outlive them. The result is the action
  // the view settled on.
  auto drop = [&](const QStringList& APaths, Qt::KeyboardModifiers AModifiers) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : APaths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPointF at = view->viewport()->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, AModifiers);
    QApplication::sendEvent(view->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropEvent(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, AModifiers);
    QApplication::sendEvent(view->viewport(), &dropEvent);
    return dropEvent.dropAction();
  };
  // This drop comes first, so its link is row 0; the plain drop after it fills rows 1 and 2.
  EXPECT_EQ(drop({file}, Qt::ShiftModifier | Qt::ControlModifier), Qt::LinkAction);
  EXPECT_EQ(drop({file, source}, Qt::NoModifier), Qt::CopyAction);
  ASSERT_EQ(List().rowCount(), 3);
  EXPECT_EQ(List().Item(0).AttachFlag, akFileLink);
  EXPECT_EQ(List().Item(0).Target, file);
  EXPECT_EQ(List().Item(1).AttachFlag, akEmbedded);
  EXPECT_EQ(dm->GetAttachRecord(List().Item(1).AID).T, file) << "a dropped file keeps its source path";
  // A folder can't be embedded, so it becomes a link even in a drop that copies.
  EXPECT_EQ(List().Item(2).AttachFlag, akFolderLink);
  EXPECT_EQ(InfoOf(alpha, a1).AttachCount, 3);
  // Ctrl alone isn't enough for a link; it takes Shift as well.
  EXPECT_EQ(TAttachListView::DropActionFor(Qt::ControlModifier), Qt::CopyAction);
}

// --- The Attachments List ----------------------------------------------------------------

TEST_F(TfMAttachmentsTest, AttachmentsListFiltersHighlightsAndPicks) {
  OpenFile();
  AddOne(SourceFile(QStringLiteral("Report-2024.txt"), QByteArray(3000, 'r')));
  AddOne(SourceFile(QStringLiteral("notes report.md"), "n"));
  Window().JumpToItem(beta, b1);
  const int picked = AddOne(SourceFile(QStringLiteral("budget.xls"), "b"));
  // The window is left on an item that holds none of the three, so the pick at the end has to move
  // it.
  Window().JumpToItem(alpha, a2);

  TAttachments attachments(*dm);
  TfrmAttachList dialog(attachments, {{alpha, QStringLiteral("Alpha"), {}}, {beta, QStringLiteral("Beta"), {}}}, *cfg,
                        true, &Window());
  EXPECT_EQ(dialog.List()->model()->rowCount(), 3);
  // 3000 + 1 + 1 bytes are far below a megabyte, which is shown as "<1 MB" and not as 0.
  EXPECT_EQ(dialog.CountText(), QStringLiteral("Count: 3, Size: <1 MB"));
  dialog.SearchBox()->setText(QStringLiteral("report"));
  EXPECT_EQ(dialog.List()->model()->rowCount(), 2);
  // The pairs are start and length. Both words match as case is ignored: one at 0 and one at 7,
  // each 6 long.
  EXPECT_EQ(dialog.HighlightRanges(QStringLiteral("Report report")), (QList<QPair<int, int>>{{0, 6}, {7, 6}}));
  // "notes report.md" contains the word but doesn't start with it, so one row is left. The
  // highlight follows the same rule and marks just the hit at 0.
  dialog.MatchBox()->setCurrentIndex(1);  // from the start
  EXPECT_EQ(dialog.List()->model()->rowCount(), 1);
  EXPECT_EQ(dialog.HighlightRanges(QStringLiteral("Report report")), (QList<QPair<int, int>>{{0, 6}}));
  // The row that was left begins with a capital "Report", so it drops out once case counts.
  dialog.CaseBox()->setChecked(true);
  EXPECT_EQ(dialog.List()->model()->rowCount(), 0);
  // The earlier filters are taken back first, so that the next count depends on the note alone.
  dialog.CaseBox()->setChecked(false);
  dialog.MatchBox()->setCurrentIndex(0);
  dialog.SearchBox()->clear();
  // Index 0 stands for all notes, so Beta, the second note, is index 2.
  dialog.NoteBox()->setCurrentIndex(2);  // Beta
  ASSERT_EQ(dialog.List()->model()->rowCount(), 1);
  EXPECT_EQ(dialog.List()->model()->index(0, TAttachListModel::colPackSize).data().toString(), QStringLiteral("<1 KB"));
  dialog.NoteBox()->setCurrentIndex(0);
  dialog.SearchBox()->setText(QStringLiteral("rep"));
  dialog.show();
  SaveShot(dialog, QStringLiteral("attachments-list"));
  dialog.hide();

  // From the menu: the pick goes to the item and selects the attachment.
  OnDialog<TfrmAttachList>([](TfrmAttachList& d) {
    // The search leaves one row, and Return in the list picks it and closes the dialog.
    d.SearchBox()->setText(QStringLiteral("budget"));
    QTest::keyClick(d.List(), Qt::Key_Return);
  });
  Command(u"AttachList")->trigger();
  EXPECT_EQ(Window().ActiveNote()->Note.ID, beta);
  ASSERT_EQ(Pane().Selected().size(), 1);
  EXPECT_EQ(Pane().Selected().first().AID, picked);
  // The default of -1 comes back if nothing was stored, so any other value shows that the dialog
  // saved its size.
  EXPECT_NE(cfg->ReadInteger(u"AttachList", u"Width", -1), -1);
}

// --- Open With ----------------------------------------------------------------------------

TEST_F(TfMAttachmentsTest, OpenWithStartsTheChosenProgramOnThePathAsOneArgument) {
  // The name holds blanks, a semicolon, quotes and "$(...)". A shell or a split at blanks would
  // break it into pieces, and cp would not find the file.
  const QString file = SourceFile(QStringLiteral("a name; with $(spaces) 'quotes'.txt"), "passed along");
  const QString copy = Path(QStringLiteral("copied.txt"));
  qlx::TDesktopApp app;
  app.Name = QStringLiteral("Copier");
  // %f stands for the file's path, and the copy's path follows as the second argument of cp.
  app.Exec = QStringLiteral("cp %f ") + copy;
  TOpenWithDialog dialog(file, {app}, &Window());
  dialog.show();
  SaveShot(dialog, QStringLiteral("open-with"));
  // Nothing was clicked, so the dialog must have a program chosen from the start.
  ASSERT_NE(dialog.Chosen(), nullptr);
  ASSERT_TRUE(TOpenWithDialog::Launch(*dialog.Chosen(), file));
  // The program runs on its own after Launch returns. The content is checked along with the file's
  // existence, because cp creates the file before it has filled it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(copy) && ReadAll(copy) == "passed along"; }, 10000));
}

#include "TfMAttachmentsTest.moc"
