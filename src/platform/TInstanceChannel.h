#pragma once

#include "platform/TInstanceMessage.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace qlx {

// Instance messages between running main programs over local sockets.
//
// Every main instance listens on its own socket "instance-<pid>.sock" in the
// runtime folder. A sender writes one frame per connection:
//   code (uint32 LE), byte count (uint32 LE, always 1544), the payload
// and waits for the receiver's reply (uint32 LE 0). The receiver replies as
// soon as the frame has arrived, before anything is done with it, so no
// instance waits for another one's work; it then emits MessageReceived from
// its event loop. Frames of another size, payloads without terminators and
// unknown codes are answered and dropped.
class TInstanceChannel : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultTimeoutMs = 2000;
  static constexpr QStringView kSocketPrefix = u"instance-";
  static constexpr QStringView kSocketSuffix = u".sock";

  // AFolder: where the sockets live; the user's runtime folder when empty.
  explicit TInstanceChannel(const QString& AFolder = QString(), QObject* AParent = nullptr);
  ~TInstanceChannel() override;

  // Starts listening on this process's socket. False when that fails.
  bool Listen();
  void Close();
  bool IsListening() const;
  // The socket this process listens on (also when not listening yet).
  QString ServerPath() const;

  // Sockets of the other instances, oldest first.
  QStringList PeerSockets() const;

  // Sends to the oldest instance that answers; true when one acknowledged.
  bool SendToFirst(const TInstanceMessage& AMessage, int ATimeoutMs = kDefaultTimeoutMs);
  // Sends to every instance; returns how many acknowledged.
  int SendToAll(const TInstanceMessage& AMessage, int ATimeoutMs = kDefaultTimeoutMs);

  enum class TSendResult { Acknowledged, Stale, NoAnswer };
  // Sends one frame with any code and payload to ASocketPath and waits for
  // the reply. A socket nobody listens on whose process is gone is removed
  // and reported as Stale. Blocks the calling thread for at most about
  // twice ATimeoutMs.
  static TSendResult SendFrame(const QString& ASocketPath, int ACode, const QByteArray& APayload,
                               int ATimeoutMs = kDefaultTimeoutMs);

 signals:
  void MessageReceived(const qlx::TInstanceMessage& AMessage);

 private:
  void OnNewConnection();
  void OnReadyRead(QLocalSocket* ASocket);

  QString FFolder;
  QLocalServer* FServer = nullptr;
};

}  // namespace qlx
