// The main window on a big notes file: 100 000 items in 10 notes.
//
// 1. Opening the file until the first tree is shown, next to the bare store
//    queries that read the same rows (the tree query of every note).
// 2. Switching between two items with 100 KB pages, next to reading and
//    decoding those two pages alone.
#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>

#include "BenchBigFile.h"
#include "BenchPages.h"
#include "BenchTiming.h"
#include "app/window/TfM.h"
#include "config/AppFolders.h"
#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"
#include "editor/PageFormat.h"
#include "store/Tdm.h"

namespace {

using bench::kItemsPerNote;
using bench::kNotes;
// Keep this even: a run then ends on secondItem and the next one starts on firstItem, so a
// repeated run does not begin with a jump to the item already shown.
constexpr int kSwitches = 20;

// The tree rows of a note are in a table named after its ID, so %1 takes the note ID: note 3 reads
// Table3.
const QString kTreeQuery = QStringLiteral(
    "Select ID, ParentID, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, TextFontStyle, Lock, Guid, "
    "MDate, Encrypt from Table%1 Order by ParentID, ItemOrder");

// A page of about 100 KB of formatted paragraphs.
QByteArray BigPage(int seed) {
  QTextDocument document;
  QString html;
  // The limit counts characters of the HTML source; how many bytes are stored is up to WritePage.
  // The seed in the text makes the pages differ.
  for (int p = 0; html.size() < 100 * 1024; ++p)
    html += QStringLiteral("<p>Paragraph %1 of page %2 with <b>bold</b>, <i>italic</i> and plain words that fill "
                           "the line so that the layout has real work to do.</p>")
                .arg(p)
                .arg(seed);
  document.setHtml(html);
  return qlx::WritePage(document);
}

struct TBigFile {
  QTemporaryDir dir;
  QString path;
  QList<int> notes;
  int firstItem = 0;
  int secondItem = 0;

  // path is built from dir, so dir must stay declared before it: members are initialised in
  // declaration order. Build runs after that, so the IDs it stores are not overwritten by the
  // zeros.
  TBigFile() : path(dir.filePath(QStringLiteral("big.qlx"))) {
    const double seconds = bench::Timed([this] { Build(); });
    std::printf("built %d items in %d notes in %.1f s\n", kNotes * kItemsPerNote, kNotes, seconds);
  }

  void Build() {
    Tdm store;
    notes = bench::BuildBigFile(
        store, path,
        [](int n, int k) { return n == 0 && k <= 3 ? BigPage(k) : bench::CompressiblePage(n * kItemsPerNote + k); },
        [this](int n, int k, int id) {
          // Items 2 and 3 of note 0 fall under the k <= 3 rule above, so both switch targets hold
          // a BigPage.
          if (n == 0 && k == 2) firstItem = id;
          if (n == 0 && k == 3) secondItem = id;
        });
    store.CloseFile();
  }
};

// Opening the file and reading every note's tree rows, nothing else. The
// store is the window's (one store per process), used while the window has
// no file open.
void BareOpen(const TBigFile& AFile, Tdm& store) {
  store.OpenFile(AFile.path, QString());
  long long rows = 0;
  for (const TNoteRecord& note : store.GetNoteRecords(false, false, false)) {
    store.OpenQuery(kTreeQuery.arg(note.ID));
    for (; !store.VelQuery.Eof(); store.VelQuery.Next()) {
      // Converting each field counts the cost of fetching values, not just of stepping over rows;
      // the result itself is dropped.
      for (int field = 0; field < store.VelQuery.FieldCount(); ++field) (void)store.VelQuery.Fields(field).AsVariant();
      ++rows;
    }
    store.VelQuery.Close();
  }
  store.CloseFile();
  if (rows != kNotes * kItemsPerNote) std::printf("read %lld rows\n", rows);
}

void BarePages(const TBigFile& AFile, Tdm& AStore) {
  for (int i = 0; i < kSwitches; ++i) {
    // Even steps read firstItem and odd steps secondItem, in the same order as the window's
    // switching loop.
    const int item = i % 2 ? AFile.secondItem : AFile.firstItem;
    auto blob = AStore.GetRVFData(AFile.notes.first(), item);
    const QByteArray bytes = blob->readAll();
    AStore.FreeBLOBStream(std::move(blob));
    QTextDocument document;
    qlx::ReadPage(bytes, document, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The platform plugin is chosen while QApplication is constructed, so the variable has to be set
  // before that. A value given from outside is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBigFile file;

  QTemporaryDir settingsDir;
  const qlx::AppFolders folders = qlx::AppFolders::Resolve(
      {settingsDir.filePath(QStringLiteral("program")), settingsDir.filePath(QStringLiteral("config")),
       settingsDir.filePath(QStringLiteral("documents")), std::nullopt});
  folders.CreateSettingsFolders();
  qlx::TGlobalCfg cfg(folders.SettingsFile(), folders.ProgramDir());
  qlx::TQLXSetting setting(cfg);
  setting.LoadFromFile();
  // Set after LoadFromFile, so that loading cannot replace it.
  setting.AutoSaveSwitchNode = true;
  Tdm dm;
  TfM window(dm, cfg, setting, folders);
  window.resize(1000, 700);
  window.show();
  QApplication::processEvents();

  const double bare = bench::Fastest([&] { window.NoteFileClose(true); }, [&] { BareOpen(file, dm); });
  const double open = bench::Fastest([&] { window.NoteFileClose(true); },
                                     [&] {
                                       window.NoteFileOpen(file.path, QString(), -1, -1);
                                       // Inside the timed part, so that work the window leaves to
                                       // the event loop is counted.
                                       QApplication::processEvents();
                                     });
  std::printf("open until the first tree shows: window %.3f s, bare queries %.3f s, ratio %.2f\n", open, bare,
              open / bare);

  // BarePages opens no file itself: it reads through dm from the file that the last NoteFileOpen
  // left open, so this has to stay after the opening measurement and before the final close.
  const double pages = bench::Fastest([] {}, [&] { BarePages(file, dm); });
  const int noteID = file.notes.first();
  const double switching = bench::Fastest([] {}, [&] {
    for (int i = 0; i < kSwitches; ++i) {
      window.JumpToItem(noteID, i % 2 ? file.secondItem : file.firstItem);
      QApplication::processEvents();
    }
  });
  std::printf("%d switches between two 100 KB pages: window %.3f s, read and decode %.3f s, ratio %.2f\n", kSwitches,
              switching, pages, switching / pages);
  window.NoteFileClose(true);
  return 0;
}
