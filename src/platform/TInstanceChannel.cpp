/*
 * Passes short messages between running instances over local sockets, one socket file per process,
 * named by its process id. A sender lists the socket files in the shared folder, connects and
 * writes one frame: code and payload size as little-endian 32-bit numbers, then the payload. The
 * receiver answers with four zero bytes before it looks at the message, so the sender does not
 * wait for the handling. An acknowledgement thus tells that a frame arrived, not that it was
 * understood. Listen is needed for receiving only; sending works without it.
 */
#include "platform/TInstanceChannel.h"

#include "platform/RuntimeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace qlx {

namespace {

constexpr int kHeaderSize = 8;
constexpr int kReplySize = 4;
// A connection that has not delivered its frame by then is dropped.
constexpr int kReceiveTimeoutMs = 10000;
const char* const kBufferProperty = "qlxFrame";

// The process id in a socket name, or 0 when the name carries none.
qint64 PidOfSocket(const QString& APath) {
  QString name = QFileInfo(APath).fileName();
  if (!name.startsWith(TInstanceChannel::kSocketPrefix) || !name.endsWith(TInstanceChannel::kSocketSuffix))
    return 0;
  // Cuts off prefix and suffix: with 4211 between them the result is 4211. Text that is not a
  // number gives 0.
  name = name.mid(TInstanceChannel::kSocketPrefix.size(),
                  name.size() - TInstanceChannel::kSocketPrefix.size() - TInstanceChannel::kSocketSuffix.size());
  bool ok = false;
  const qint64 pid = name.toLongLong(&ok);
  return ok ? pid : 0;
}

bool ProcessIsGone(qint64 APid) {
  // Signal 0 sends nothing and merely checks the process. A refusal for lack of permission means
  // that it exists, so ESRCH alone counts as gone. Ids of 0 or below would address process groups
  // and are excluded.
  return APid > 0 && ::kill(pid_t(APid), 0) != 0 && errno == ESRCH;
}

}  // namespace

TInstanceChannel::TInstanceChannel(const QString& AFolder, QObject* AParent)
    : QObject(AParent),
      FFolder(AFolder.isEmpty() ? RuntimeFolder::Default() : RuntimeFolder::Ensure(AFolder)) {}

TInstanceChannel::~TInstanceChannel() { Close(); }

QString TInstanceChannel::ServerPath() const {
  return FFolder + u'/' + kSocketPrefix.toString() +
         QString::number(QCoreApplication::applicationPid()) + kSocketSuffix.toString();
}

bool TInstanceChannel::IsListening() const { return FServer && FServer->isListening(); }

bool TInstanceChannel::Listen() {
  if (IsListening())
    return true;
  // The server object is kept after Close and reused, so newConnection is connected just once.
  if (!FServer) {
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TInstanceChannel::OnNewConnection);
  }
  // A file of this name can only be left over by an ended process that had
  // our process id.
  QLocalServer::removeServer(ServerPath());
  return FServer->listen(ServerPath());
}

void TInstanceChannel::Close() {
  if (FServer && FServer->isListening())
    FServer->close();  // also removes the socket file
}

void TInstanceChannel::OnNewConnection() {
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    // The socket is the timer's context, so the timer lapses if the socket is deleted earlier.
    QTimer::singleShot(kReceiveTimeoutMs, socket, [socket] { socket->abort(); });
    // Data may have arrived before readyRead was connected, and no further signal need follow for
    // it.
    if (socket->bytesAvailable() > 0)
      OnReadyRead(socket);
  }
}

void TInstanceChannel::OnReadyRead(QLocalSocket* ASocket) {
  if (ASocket->property(kBufferProperty).toBool())
    return;  // frame already taken; anything more is ignored
  if (ASocket->bytesAvailable() < kHeaderSize)
    return;
  // Peeking leaves the header in the buffer, so a call that returns to wait for the payload can
  // read it again next time.
  const QByteArray header = ASocket->peek(kHeaderSize);
  const int code = int(qFromLittleEndian<quint32>(header.constData()));
  const quint32 count = qFromLittleEndian<quint32>(header.constData() + 4);
  // A frame announcing another size is not waited for; it is answered and then dropped.
  const bool rightSize = count == quint32(TInstanceMessage::kPayloadSize);
  if (rightSize && ASocket->bytesAvailable() < kHeaderSize + TInstanceMessage::kPayloadSize)
    return;  // wait for the rest

  // Marked before the reply and the disconnect, so that later data on this socket cannot deliver
  // the message twice.
  ASocket->setProperty(kBufferProperty, true);
  QByteArray payload;
  if (rightSize) {
    ASocket->skip(kHeaderSize);
    payload = ASocket->read(TInstanceMessage::kPayloadSize);
  }
  // Release the sender first.
  char reply[kReplySize];
  qToLittleEndian<quint32>(0, reply);
  ASocket->write(reply, kReplySize);
  ASocket->flush();
  ASocket->disconnectFromServer();

  if (!rightSize || !TInstanceMessage::IsKnownCode(code))
    return;
  const std::optional<TInstanceMessage> message = TInstanceMessage::Decode(code, payload);
  if (!message)
    return;
  // Act from the event loop, after the reply is on its way.
  QMetaObject::invokeMethod(
      this, [this, m = *message] { emit MessageReceived(m); }, Qt::QueuedConnection);
}

QStringList TInstanceChannel::PeerSockets() const {
  const QString own = ServerPath();
  // QDir::System is required, since Qt lists sockets as system files and not as plain ones.
  QFileInfoList entries = QDir(FFolder).entryInfoList(
      QStringList{kSocketPrefix.toString() + u'*' + kSocketSuffix.toString()}, QDir::Files | QDir::System | QDir::Hidden);
  // Oldest socket first, with the name deciding between equal times; SendToFirst relies on this
  // order to prefer the longest-running listener.
  std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
    const QDateTime ta = a.lastModified(), tb = b.lastModified();
    return ta != tb ? ta < tb : a.fileName() < b.fileName();
  });
  QStringList sockets;
  for (const QFileInfo& entry : entries)
    if (entry.absoluteFilePath() != own)
      sockets << entry.absoluteFilePath();
  return sockets;
}

TInstanceChannel::TSendResult TInstanceChannel::SendFrame(const QString& ASocketPath, int ACode,
                                                          const QByteArray& APayload,
                                                          int ATimeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(ASocketPath);
  if (!socket.waitForConnected(ATimeoutMs)) {
    const bool nobodyListens = socket.error() == QLocalSocket::ConnectionRefusedError ||
                               socket.error() == QLocalSocket::ServerNotFoundError;
    // The file is removed only if nobody listens and its process has ended. A live process that is
    // merely not listening keeps its file.
    if (nobodyListens && ProcessIsGone(PidOfSocket(ASocketPath))) {
      QFile::remove(ASocketPath);
      return TSendResult::Stale;
    }
    return TSendResult::NoAnswer;
  }
  QByteArray frame(kHeaderSize, '\0');
  qToLittleEndian<quint32>(quint32(ACode), frame.data());
  qToLittleEndian<quint32>(quint32(APayload.size()), frame.data() + 4);
  frame += APayload;
  socket.write(frame);
  // The wait can also return false when nothing is left to write, so the remaining bytes decide.
  if (!socket.waitForBytesWritten(ATimeoutMs) && socket.bytesToWrite() > 0)
    return TSendResult::NoAnswer;
  // The reply may arrive in pieces. ATimeoutMs limits each single wait, so the whole call can take
  // longer.
  while (socket.bytesAvailable() < kReplySize) {
    if (!socket.waitForReadyRead(ATimeoutMs))
      break;
  }
  // Tested after the loop, so a reply that arrived just before the peer closed still counts.
  const bool acknowledged = socket.bytesAvailable() >= kReplySize &&
                            qFromLittleEndian<quint32>(socket.read(kReplySize).constData()) == 0;
  socket.abort();
  return acknowledged ? TSendResult::Acknowledged : TSendResult::NoAnswer;
}

bool TInstanceChannel::SendToFirst(const TInstanceMessage& AMessage, int ATimeoutMs) {
  const std::optional<QByteArray> payload = AMessage.EncodePayload();
  if (!payload)
    return false;
  // Peers that are stale or silent are passed over, and the first acknowledgement ends the search.
  for (const QString& peer : PeerSockets())
    if (SendFrame(peer, AMessage.Code, *payload, ATimeoutMs) == TSendResult::Acknowledged)
      return true;
  return false;
}

int TInstanceChannel::SendToAll(const TInstanceMessage& AMessage, int ATimeoutMs) {
  const std::optional<QByteArray> payload = AMessage.EncodePayload();
  if (!payload)
    return 0;
  // With three peers of which one is stale, the result is 2 if both others answer.
  int acknowledged = 0;
  for (const QString& peer : PeerSockets())
    if (SendFrame(peer, AMessage.Code, *payload, ATimeoutMs) == TSendResult::Acknowledged)
      ++acknowledged;
  return acknowledged;
}

}  // namespace qlx
