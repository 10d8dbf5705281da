#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>

#include "editor/PageFormat.h"
#include "protection/ItemCipher.h"
#include "search/TSearchThread.h"
#include "store/TdmFixture.h"

namespace {

// The prompt and the status texts travel through the event loop of the
// thread that owns the search thread.
class SearchThreadTest : public TdmFixture {
 protected:
  void SetUp() override {
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    TdmFixture::SetUp();
    NewFile();
    const int note = NewNote(QStringLiteral("n"));
    dm->SetNotePass(kPass, QString());
    const QByteArray page = qlx::PageFromPlainText(QStringLiteral("gold"));
    SetPage(note, Item(note, 0, QStringLiteral("open")), page);
    SetPage(note, Item(note, 0, QStringLiteral("closed")), qlx::EncryptBytes(page, kPass), true);
    options.SearchFileList << dm->GetDatabaseFileName();
  }

  static inline const QByteArray kPass = QByteArrayLiteral("pw");
  static inline int argc = 1;
  static inline char name[] = "test";
  static inline char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> app;
  TFindOptions options;
};

TEST_F(SearchThreadTest, PromptRunsOnTheOwnerThreadAndStatusArrives) {
  TSearchThread thread(QStringLiteral("gold"), options);
  ASSERT_FALSE(thread.Prepare());
  QThread* promptThread = nullptr;
  thread.SetItemPasswordPrompt([&](const TNotesSearcher::TItemPasswordRequest&) {
    promptThread = QThread::currentThread();
    return kPass;
  });
  QStringList statuses;
  QObject::connect(&thread, &TSearchThread::StatusChanged, [&](const QString& s) { statuses << s; });
  QEventLoop loop;
  QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
  thread.start();
  loop.exec();
  QCoreApplication::processEvents();  // the last queued status

  EXPECT_EQ(promptThread, QThread::currentThread());
  EXPECT_EQ(thread.Searcher().Counters().Count, 2);
  ASSERT_FALSE(statuses.isEmpty());
  EXPECT_EQ(statuses.front(), QStringLiteral("Search \"gold\" (0 hits in 0 items)"));
  EXPECT_EQ(statuses.back(), QStringLiteral("Search \"gold\" (2 hits in 2 items) done."));
}

TEST_F(SearchThreadTest, DestroyingWhileThePromptWaitsDoesNotHang) {
  bool prompted = false;
  {
    TSearchThread thread(QStringLiteral("gold"), options);
    thread.ReportIntervalMs = 0;
    ASSERT_FALSE(thread.Prepare());
    thread.SetItemPasswordPrompt([&](const TNotesSearcher::TItemPasswordRequest&) {
      prompted = true;
      return kPass;
    });
    // The status after the first item comes just before the worker asks for
    // the password of the second; the prompt is then queued for this thread,
    // which does not serve it before the thread object is destroyed.
    std::atomic<bool> firstItemDone{false};
    QObject::connect(
        &thread, &TSearchThread::StatusChanged, &thread,
        [&](const QString& s) {
          if (s.contains(QStringLiteral("1 items"))) firstItemDone = true;
        },
        Qt::DirectConnection);
    thread.start();
    for (int i = 0; i < 500 && !firstItemDone; ++i) QThread::msleep(10);
    ASSERT_TRUE(firstItemDone);
    QThread::msleep(100);
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(prompted);
}

TEST_F(SearchThreadTest, BatchesTogetherMakeTheWholeResult) {
  const int note = NewNote(QStringLiteral("more"));
  for (int i = 0; i < 5; ++i)
    SetPage(note, Item(note, 0, QStringLiteral("t%1").arg(i)), qlx::PageFromPlainText(QStringLiteral("gold and gold")));
  options.SkipEncryptItem = true;
  TSearchThread thread(QStringLiteral("gold"), options);
  thread.ReportIntervalMs = 0;
  ASSERT_FALSE(thread.Prepare());
  TSearchResults shown;
  int batches = 0;
  QObject::connect(&thread, &TSearchThread::LinesFound, [&](const TSearchResults& batch) {
    ++batches;
    shown.ItemLines.insert(shown.ItemLines.end(), batch.ItemLines.begin(), batch.ItemLines.end());
    shown.HitLines.insert(shown.HitLines.end(), batch.HitLines.begin(), batch.HitLines.end());
  });
  QEventLoop loop;
  QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
  thread.start();
  loop.exec();
  QCoreApplication::processEvents();

  const TSearchResults& all = thread.Searcher().Results();
  EXPECT_GT(batches, 1);
  ASSERT_EQ(shown.ItemLines.size(), all.ItemLines.size());
  ASSERT_EQ(shown.ItemLines.size(), 6u);
  for (size_t i = 0; i < all.ItemLines.size(); ++i) {
    EXPECT_EQ(shown.ItemLines[i].Before, all.ItemLines[i].Before);
    EXPECT_EQ(shown.ItemLines[i].After, all.ItemLines[i].After);  // with its " [n]"
    EXPECT_EQ(shown.HitLines[i].size(), all.HitLines[i].size());
  }
  EXPECT_EQ(shown.ItemLines.back().After, QStringLiteral(" [2]"));
}

}  // namespace
