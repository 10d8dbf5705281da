#include "search/TSearchThread.h"

#include <openssl/crypto.h>

#include <QElapsedTimer>
#include <QMetaObject>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace {

// An answer handed from the owner's thread to the worker. Shared, so that
// a prompt answered after the worker gave up waiting writes into a live
// object.
struct TAnswer {
  std::mutex Mutex;
  std::condition_variable Ready;
  bool Given = false;
  QByteArray Password;

  ~TAnswer() {
    if (!Password.isEmpty()) OPENSSL_cleanse(Password.data(), size_t(Password.size()));
  }
};

constexpr std::chrono::milliseconds kStopPoll{50};

}  // namespace

TSearchThread::TSearchThread(const QString& AText, const TFindOptions& AOptions, QObject* AParent)
    : QThread(AParent), FSearcher(AText, AOptions) {}

TSearchThread::~TSearchThread() {
  Stop();
  wait();
}

void TSearchThread::run() {
  // Reports are spaced out: a run over many small items must not flood the
  // owner's event loop with one status text per item.
  QElapsedTimer sinceReport;
  sinceReport.start();
  FSearcher.OnProgress = [this, &sinceReport](const TSearchCounters&) {
    if (sinceReport.elapsed() < ReportIntervalMs) return;
    Report(false);
    sinceReport.restart();
  };
  if (FPrompt)
    FSearcher.OnAskItemPassword = [this](const TNotesSearcher::TItemPasswordRequest& r) { return AskOnOwnerThread(r); };
  emit StatusChanged(FSearcher.StatusText(false));
  FSearcher.Run();
  Report(true);
}

void TSearchThread::Report(bool AFinal) {
  if (FSearcher.FinishedItemLines() > FReportedItemLines) {
    TSearchResults lines = FSearcher.FinishedLinesFrom(FReportedItemLines);
    FReportedItemLines = FSearcher.FinishedItemLines();
    {
      std::lock_guard lock(FLinesMutex);
      auto moveInto = [](auto& ATo, auto& AFrom) {
        ATo.insert(ATo.end(), std::make_move_iterator(AFrom.begin()), std::make_move_iterator(AFrom.end()));
      };
      moveInto(FPendingLines.ItemLines, lines.ItemLines);
      moveInto(FPendingLines.HitLines, lines.HitLines);
    }
    emit LinesFound();
  }
  emit StatusChanged(FSearcher.StatusText(AFinal));
}

TSearchResults TSearchThread::TakeLines() {
  std::lock_guard lock(FLinesMutex);
  return std::exchange(FPendingLines, {});
}

QByteArray TSearchThread::AskOnOwnerThread(const TNotesSearcher::TItemPasswordRequest& ARequest) {
  Report(false);  // what was found so far shows while the question waits
  if (FSearcher.StopRequested()) return QByteArray();
  auto answer = std::make_shared<TAnswer>();
  QMetaObject::invokeMethod(
      this,
      [this, answer, prompt = FPrompt, ARequest] {
        // A question queued before a stop is not put to the user after it,
        // also when the worker has not yet seen the stop. (Posted to this
        // object, the call is dropped when the object goes.)
        if (FSearcher.StopRequested()) return;
        QByteArray given = prompt(ARequest);
        std::lock_guard lock(answer->Mutex);
        answer->Password = given;
        answer->Given = true;
        if (!given.isEmpty()) OPENSSL_cleanse(given.data(), size_t(given.size()));
        answer->Ready.notify_one();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(answer->Mutex);
  while (!answer->Given) {
    if (FSearcher.StopRequested()) return QByteArray();
    answer->Ready.wait_for(lock, kStopPoll);
  }
  return answer->Password;
}
