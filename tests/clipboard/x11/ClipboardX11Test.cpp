// Items copied by one process and pasted by another through the real X
// clipboard: the test runs its own Xvfb; a child process (this program
// started again with --put-items) puts the payload of file A on the
// clipboard and keeps owning it, and the window of this process pastes it
// into file B.

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "app/window/WindowFixture.h"
#include "app/window/TMainActions.h"
#include "clipboard/ClipBrdCodec.h"
#include "clipboard/widget/SystemClipboard.h"
#include "clipboard/ClipBrdCopy.h"
#include "platform/x11/XvfbServer.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace {

XvfbServer gServer;

// The child: puts the items payload of one item of a file on the clipboard,
// says "ready", and serves the clipboard until its input closes.
int PutItems(int argc, char** argv) {
  QApplication app(argc, argv);
  Tdm dm;
  dm.OpenFile(QString::fromLocal8Bit(argv[2]), QString());
  const QByteArray payload =
      qlx::EncodeClipBrdData(qlx::BuildClipBrdData(dm, std::atoi(argv[3]), {std::atoi(argv[4])}));
  dm.CloseFile();
  SystemClipboard::PutObject(QString::fromLatin1(SystemClipboard::kItemsMimeType), payload);
  std::printf("ready\n");
  std::fflush(stdout);
  QSocketNotifier input(0, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char byte;
    if (::read(0, &byte, 1) <= 0) app.quit();
  });
  QTimer::singleShot(60000, &app, &QApplication::quit);
  return app.exec();
}

class ClipboardX11Test : public WindowFixture {};

TEST_F(ClipboardX11Test, ItemsCopiedByAnotherProcessArePastedFromTheXClipboard) {
  if (gServer.Display().empty()) GTEST_SKIP() << "Xvfb could not start";
  const QString fileA = Path(QStringLiteral("a.qlx"));
  dm->CreateFile(fileA, QString());
  const int source = MakeNote(QStringLiteral("Source"));
  const int parent = MakeItem(source, 0, 0, QStringLiteral("It's the parent"));
  MakeItem(source, parent, 0, QStringLiteral("Child"));
  QByteArray page("the parent's page");
  QBuffer pageStream(&page);
  pageStream.open(QIODevice::ReadOnly);
  dm->EditRVFData(source, parent, pageStream);
  dm->CloseFile();
  const QString fileB = MakeTwoNoteFile(QStringLiteral("b.qlx"));

  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--put-items"), fileA, QString::number(source), QString::number(parent)});
  ASSERT_TRUE(child.waitForStarted());
  while (!child.canReadLine() && child.waitForReadyRead(20000)) {
  }
  ASSERT_EQ(child.readLine().trimmed(), QByteArray("ready"));

  Window().NoteFileOpen(fileB, QString(), beta, b1);
  ASSERT_TRUE(Window().FileIsOpen());
  Window().Actions()->Action(u"TreePasteFromClipboard")->trigger();
  child.closeWriteChannel();
  EXPECT_TRUE(child.waitForFinished(20000));

  const std::vector<TItemRecord> pasted = dm->GetChildItems(beta, b1);
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(qlx::UnescapeText(pasted[0].Caption), QStringLiteral("It's the parent"));
  ASSERT_EQ(dm->GetChildItems(beta, pasted[0].ID).size(), 1u);
  std::unique_ptr<TVelBLOBStream> stored = dm->GetRVFData(beta, pasted[0].ID);
  EXPECT_EQ(stored->readAll(), page);
  dm->FreeBLOBStream(std::move(stored));
  TItemTreeModel& model = *Window().NoteOfID(beta)->Model;
  const QModelIndex node = model.IndexOfID(pasted[0].ID);
  ASSERT_TRUE(node.isValid());
  EXPECT_EQ(node.parent(), model.IndexOfID(b1));
  EXPECT_EQ(model.rowCount(node), 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--put-items") == 0) return PutItems(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // The server starts only for a real run, not when the tests are listed.
  std::unique_ptr<QApplication> app;
  if (!::testing::GTEST_FLAG(list_tests) && gServer.Start()) {
    qputenv("DISPLAY", QByteArray::fromStdString(gServer.Display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
  } else {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  app = std::make_unique<QApplication>(argc, argv);
  const int result = RUN_ALL_TESTS();
  app.reset();
  gServer.Stop();
  return result;
}
