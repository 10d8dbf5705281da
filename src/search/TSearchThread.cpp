#include "search/TSearchThread.h"

#include <openssl/crypto.h>

#include <QMetaObject>
#include <chrono>
#include <condition_variable>
#include <mutex>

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
  FSearcher.OnProgress = [this](const TSearchCounters&) { emit StatusChanged(FSearcher.StatusText(false)); };
  if (FPrompt)
    FSearcher.OnAskItemPassword = [this](const TNotesSearcher::TItemPasswordRequest& r) { return AskOnOwnerThread(r); };
  emit StatusChanged(FSearcher.StatusText(false));
  FSearcher.Run();
  emit StatusChanged(FSearcher.StatusText(true));
}

QByteArray TSearchThread::AskOnOwnerThread(const TNotesSearcher::TItemPasswordRequest& ARequest) {
  auto answer = std::make_shared<TAnswer>();
  QMetaObject::invokeMethod(
      this,
      [answer, prompt = FPrompt, ARequest] {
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
