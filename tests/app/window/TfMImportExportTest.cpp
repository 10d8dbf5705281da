// The import commands of the File menu through the real window, its file
// dialogs and message boxes, on real notes files.

#include <QAction>
#include <QFile>
#include <QFileDialog>

#include "WindowFixture.h"
#include "app/window/TMainActions.h"
#include "app/window/TNoteTabBar.h"
#include "editor/PageFormat.h"
#include "tree/TItemTreeView.h"

namespace {

// Drives the import commands of the window with real source files and compares the resulting tabs,
// trees and pages. ImportThrough answers the file dialog from a timer while the command is still
// running, and Answer supplies the reply to a message box. Sources are either stored data files,
// found by Fixture, or small files a test writes with SourceFile. Each test calls OpenFile first,
// so imports land beside Alpha and Beta or below the focused A1.
QString Fixture(const char* name) { return QStringLiteral(QLX_IMPORTEXPORT_DATA "/") + QLatin1String(name); }

class TfMImportExportTest : public WindowFixture {
 protected:
  void OpenFile() {
    const QString file = MakeTwoNoteFile(QStringLiteral("import.qlx"));
    Window().NoteFileOpen(file, QString(), alpha, a1);
    ASSERT_TRUE(Window().FileIsOpen());
  }

  // Runs a command whose first step is the file dialog, choosing APaths.
  // Only a shown file dialog is answered: the wait dialog of an import
  // before may still be the active modal window when the timer first runs.
  void ImportThrough(QStringView ACommand, const QStringList& APaths) {
    // The command blocks in the dialog's own event loop, so a timer started beforehand has to do
    // the answering. It holds a copy of the paths and itself by pointer, and ends with deleteLater
    // because it is still emitting its signal.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, APaths] {
      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!files || !files->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      // The folder comes from the first path alone, so all paths of one call must lie in the same
      // folder.
      files->setDirectory(QFileInfo(APaths.front()).absolutePath());
      QStringList names;
      // The dialog takes several files as quoted names with spaces between, such as "a.txt"
      // "b.md".
      for (const QString& path : APaths) names << QStringLiteral("\"%1\"").arg(QFileInfo(path).fileName());
      files->selectFile(names.join(u' '));
      // accept is protected in QFileDialog and is therefore called by name. Queued, it runs after
      // this handler has returned.
      QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
    });
    timer->start();
    Window().Actions()->Action(ACommand)->trigger();
  }

  QString SourceFile(const QString& AName, const QByteArray& ABytes) {
    const QString path = Path(AName);
    QFile file(path);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. The file
    // is closed when it goes out of scope, before the import reads it.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ABytes);
    return path;
  }

  QStringList TabCaptions() {
    QStringList captions;
    for (int i = 0; i < Window().TabBar()->count(); ++i) captions << Window().TabBar()->tabText(i);
    return captions;
  }
};

TEST_F(TfMImportExportTest, TreepadFileBecomesANewTabWithItsTree) {
  OpenFile();
  ImportThrough(u"ActionImportTreePad", {Fixture("treepad-2x.hjt")});
  EXPECT_EQ(TabCaptions(), QStringList({"Alpha", "Beta", "treepad-2x.hjt"}));
  // Tabs 0 and 1 are Alpha and Beta, so the imported note is tab 2.
  TfM::TNoteView* note = Window().NoteOfID(Window().NoteIDOfTab(2));
  EXPECT_EQ(TreeText(*note->Model),
            QStringList({QStringLiteral("Caf\u00E9 r\u00E9sum\u00E9"), "  Child", "    Grandchild", "  Second child",
                         "Top two"}));
  EXPECT_TRUE(note->View->isExpanded(note->Model->index(0, 0)));
  EXPECT_EQ(note->View->currentIndex(), note->Model->index(0, 0));
}

TEST_F(TfMImportExportTest, KeynoteFileBecomesOneTabPerNote) {
  OpenFile();
  ImportThrough(u"ActionImportKeyNote", {Fixture("keynote-2x.knt")});
  EXPECT_EQ(TabCaptions(), QStringList({"Alpha", "Beta", "Ideas", "Plain notes", QStringLiteral("Tr\u00E9e")}));
  Window().SetActiveTab(4);
  SaveShot(Window(), QStringLiteral("import-keynote-tabs"));
}

TEST_F(TfMImportExportTest, FilesBecomeItemsAfterTheFocusedItem) {
  OpenFile();
  // The text starts with a UTF-8 byte order mark, which must not turn up in the page compared
  // below.
  const QString text = SourceFile(QStringLiteral("a.txt"), QByteArray("\xEF\xBB\xBF") + QStringLiteral("caf\u00E9").toUtf8());
  const QString markdown = SourceFile(QStringLiteral("b.md"), "# Heading\n\nbody **bold**\n");
  ImportThrough(u"ActionImportFiles", {text, markdown});
  // A1 has the child A1a, so "after A1" means after its whole subtree: a and b become its siblings
  // ahead of A2, in the order chosen and without their extensions.
  EXPECT_EQ(TreeText(*Window().NoteOfID(alpha)->Model), QStringList({"A1", "  A1a", "a", "b", "A2"}));
  // Row 1 of the top level is "a", because A1a counts as a row of A1.
  const int aID = int(Window().NoteOfID(alpha)->Model->Info(Window().NoteOfID(alpha)->Model->index(1, 0)).ID);
  std::unique_ptr<TVelBLOBStream> page = dm->GetRVFData(alpha, aID);
  EXPECT_EQ(qlx::PagePlainText(page->readAll()), QStringLiteral("caf\u00E9"));
}

TEST_F(TfMImportExportTest, FileThatCannotBeReadShowsTheImportErrorBox) {
  OpenFile();
  const QString word = SourceFile(QStringLiteral("old.doc"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(512, '\0'));
  const QString good = SourceFile(QStringLiteral("good.txt"), "fine");
  Answer(QMessageBox::Close);
  // The unreadable file comes first, so "good" in the tree shows that the import went on after the
  // error box.
  ImportThrough(u"ActionImportFiles", {word, good});
  EXPECT_TRUE(answered.startsWith(QStringLiteral("Import Error\nError to import file "))) << answered.toStdString();
  EXPECT_TRUE(answered.contains(QStringLiteral("old.doc")));
  EXPECT_EQ(TreeText(*Window().NoteOfID(alpha)->Model), QStringList({"A1", "  A1a", "good", "A2"}));
}

}  // namespace
