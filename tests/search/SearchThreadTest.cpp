#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSemaphore>
#include <atomic>
#include <memory>

#include "editor/PageFormat.h"
#include "protection/ItemCipher.h"
#include "search/TSearchThread.h"
#include "store/TdmFixture.h"

namespace {

// What the owner's thread receives from a run: every status text and the
// lines of every batch, in order.
struct TReceived {
  explicit TReceived(TSearchThread& AThread) {
    QObject::connect(&AThread, &TSearchThread::StatusChanged, &Context, [this](const QString& s) { Statuses << s; });
    QObject::connect(&AThread, &TSearchThread::LinesFound, &Context, [this, &AThread] {
      const TSearchResults batch = AThread.TakeLines();
      Lines.ItemLines.insert(Lines.ItemLines.end(), batch.ItemLines.begin(), batch.ItemLines.end());
      Lines.HitLines.insert(Lines.HitLines.end(), batch.HitLines.begin(), batch.HitLines.end());
    });
  }

  QStringList ItemTitles() const {
    QStringList out;
    for (const TSearchResultData& line : Lines.ItemLines) out << line.Before + line.Middle + line.After;
    return out;
  }

  QStringList Statuses;
  TSearchResults Lines;
  QObject Context;  // ends the connections with this object
};

// Keeps the worker inside the AOccurrence-th status report whose text
// contains AText until the owner lets it go, so the owner can act at a known
// point of the run. The connection keeps the state alive, so the gate may go
// before the run ends. The waits are bounded only so that a failing test
// ends.
class TWorkerGate {
 public:
  TWorkerGate(TSearchThread& AThread, const QString& AText, int AOccurrence = 1) {
    QObject::connect(
        &AThread, &TSearchThread::StatusChanged, &AThread,
        [state = FState, AText, AOccurrence](const QString& s) {
          if (!s.contains(AText) || ++state->Seen != AOccurrence) return;
          state->Reached.release();
          state->Released.tryAcquire(1, kMaxWaitMs);
        },
        Qt::DirectConnection);
  }
  bool WaitUntilHeld() { return FState->Reached.tryAcquire(1, kMaxWaitMs); }
  void Release() { FState->Released.release(); }

 private:
  static constexpr int kMaxWaitMs = 60'000;
  struct TState {
    int Seen = 0;  // touched by the worker only
    QSemaphore Reached, Released;
  };
  std::shared_ptr<TState> FState = std::make_shared<TState>();
};

// Serves the owner's event loop (queued status texts, batches and password
// questions) until the thread has ended, then delivers what is still queued.
void ServeUntilFinished(TSearchThread& AThread) {
  while (!AThread.wait(QDeadlineTimer(10))) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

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

  // A note of ACount items whose pages hold AText, searched after the
  // fixture's first note.
  int NoteWithPages(int ACount, const QString& AText) {
    const int note = NewNote(QStringLiteral("pages"));
    for (int i = 0; i < ACount; ++i)
      SetPage(note, Item(note, 0, QStringLiteral("page %1").arg(i)), qlx::PageFromPlainText(AText));
    return note;
  }

  // A run for "gold" that reports after every item and whose password
  // prompt notes that it was shown.
  std::unique_ptr<TSearchThread> PromptedRun(bool& APrompted) {
    auto thread = std::make_unique<TSearchThread>(QStringLiteral("gold"), options);
    thread->ReportIntervalMs = 0;
    EXPECT_FALSE(thread->Prepare());
    thread->SetItemPasswordPrompt([&APrompted](const TNotesSearcher::TItemPasswordRequest&) {
      APrompted = true;
      return kPass;
    });
    return thread;
  }

  // Starts a run that reports after every item and reads three rows a
  // statement, and returns once it has made its first item line: the rest
  // of the run goes on while the caller works on the file.
  static void StartPastTheFirstHit(TSearchThread& AThread) {
    AThread.ReportIntervalMs = 0;
    AThread.Searcher().RowBatch = 3;
    ASSERT_FALSE(AThread.Prepare());
    TWorkerGate gate(AThread, QStringLiteral(" in 1 items)"));
    AThread.start();
    ASSERT_TRUE(gate.WaitUntilHeld());
    gate.Release();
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
    const std::unique_ptr<TSearchThread> run = PromptedRun(prompted);
    TSearchThread& thread = *run;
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
  QObject::connect(&thread, &TSearchThread::LinesFound, [&] {
    const TSearchResults batch = thread.TakeLines();
    shown.ItemLines.insert(shown.ItemLines.end(), batch.ItemLines.begin(), batch.ItemLines.end());
    shown.HitLines.insert(shown.HitLines.end(), batch.HitLines.begin(), batch.HitLines.end());
  });
  QEventLoop loop;
  QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
  thread.start();
  loop.exec();
  QCoreApplication::processEvents();

  const TSearchResults& all = thread.Searcher().Results();
  ASSERT_EQ(shown.ItemLines.size(), all.ItemLines.size());
  ASSERT_EQ(shown.ItemLines.size(), 6u);
  for (size_t i = 0; i < all.ItemLines.size(); ++i) {
    EXPECT_EQ(shown.ItemLines[i].Before, all.ItemLines[i].Before);
    EXPECT_EQ(shown.ItemLines[i].After, all.ItemLines[i].After);  // with its " [n]"
    EXPECT_EQ(shown.HitLines[i].size(), all.HitLines[i].size());
  }
  EXPECT_EQ(shown.ItemLines.back().After, QStringLiteral(" [2]"));
}

TEST_F(SearchThreadTest, StopEndsTheRunWithTheLinesFoundSoFar) {
  NoteWithPages(20, QStringLiteral("hit hit"));
  TSearchThread thread(QStringLiteral("hit"), options);
  thread.ReportIntervalMs = 0;
  ASSERT_FALSE(thread.Prepare());
  TReceived received(thread);
  TWorkerGate gate(thread, QStringLiteral("(6 hits in 3 items)"));
  thread.start();
  ASSERT_TRUE(gate.WaitUntilHeld());
  thread.Stop();
  gate.Release();
  ServeUntilFinished(thread);

  EXPECT_EQ(received.Statuses.back(), QStringLiteral("Search \"hit\" (6 hits in 3 items) stopped."));
  EXPECT_EQ(received.ItemTitles(), (QStringList{"page 0 [2]", "page 1 [2]", "page 2 [2]"}));
  ASSERT_EQ(received.Lines.HitLines.size(), 3u);
  EXPECT_EQ(received.Lines.HitLines[2].back().Count, 6);
}

// Stopping while the worker asks for the item password: the question, queued
// for the owner's thread, is never put to the user once the run has been
// stopped, whether the stop came just before the question was queued or
// while it waited for its answer.
TEST_F(SearchThreadTest, StopDuringThePasswordQuestionNeverShowsIt) {
  for (const bool whileItWaits : {false, true}) {
    SCOPED_TRACE(whileItWaits ? "stopped while the question waits" : "stopped as it is asked");
    bool prompted = false;
    const std::unique_ptr<TSearchThread> run = PromptedRun(prompted);
    TSearchThread& thread = *run;
    TReceived received(thread);
    // The worker reports what it found (the first item) once more just
    // before it asks for the password of the second item.
    TWorkerGate gate(thread, QStringLiteral("(1 hits in 1 items)"), 2);
    thread.start();
    ASSERT_TRUE(gate.WaitUntilHeld());
    if (whileItWaits) {
      gate.Release();
      QThread::msleep(100);  // the question is queued, the worker waits
      thread.Stop();
    } else {
      thread.Stop();
      gate.Release();
    }
    ServeUntilFinished(thread);

    EXPECT_FALSE(prompted);
    EXPECT_EQ(received.Statuses.back(), QStringLiteral("Search \"gold\" (1 hits in 1 items) stopped."));
  }
}

// The window closes its file (its own connection) while the worker reads the
// file through the search's connection: the run goes on to the end.
TEST_F(SearchThreadTest, TheWindowClosingItsFileLetsTheRunEndCleanly) {
  NoteWithPages(200, QStringLiteral("hit"));
  TSearchThread thread(QStringLiteral("hit"), options);
  TReceived received(thread);
  ASSERT_NO_FATAL_FAILURE(StartPastTheFirstHit(thread));
  dm->CloseFile();  // while the worker reads on
  ServeUntilFinished(thread);

  EXPECT_EQ(received.Statuses.back(), QStringLiteral("Search \"hit\" (200 hits in 200 items) done."));
  EXPECT_EQ(received.Lines.ItemLines.size(), 200u);
}

// The window saves a page of the file several times in a row while the
// worker searches it: every save is written and every page is searched.
// (Saves without a pause for longer than the engine waits for a lock, 5 s,
// would keep the search's reads out until it gives the file up as locked.)
TEST_F(SearchThreadTest, TheFileCanBeSavedWhileTheThreadSearchesIt) {
  const int note = NoteWithPages(100, QStringLiteral("hit"));
  const int edited = Item(note, 0, QStringLiteral("edited"));
  TSearchThread thread(QStringLiteral("hit"), options);
  TReceived received(thread);
  ASSERT_NO_FATAL_FAILURE(StartPastTheFirstHit(thread));
  constexpr int kSaves = 5;
  for (int i = 0; i < kSaves; ++i) SetPage(note, edited, qlx::PageFromPlainText(QStringLiteral("saved %1").arg(i)));
  ServeUntilFinished(thread);

  EXPECT_EQ(received.Statuses.back(), QStringLiteral("Search \"hit\" (100 hits in 100 items) done."));
  EXPECT_EQ(received.Lines.ItemLines.size(), 100u);
  EXPECT_EQ(qlx::PagePlainText(Page(note, edited)), QStringLiteral("saved %1").arg(kSaves - 1));
}

}  // namespace
