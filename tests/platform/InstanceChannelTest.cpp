/*
 * These tests pass messages between program instances over local sockets, to real peer processes
 * and, as raw bytes, to a receiver in this process. A peer gets the fixture's temporary folder as
 * its runtime folder and listens below it, where a sender built on Folder() looks for sockets. The
 * peer prints what it receives, and the tests compare those lines. Sending may start only after
 * the peer has reported that it listens. A receiver in this process needs its event loop running,
 * so there the sending moves to another thread.
 */
#include "PeerProcess.h"
#include "platform/TInstanceChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>

using qlx::TInstanceChannel;
using qlx::TInstanceMessage;

namespace {

constexpr const char* kGuid = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";

// Arguments left out stay empty and still show as empty parts in the peer's line: Message(50,
// QString()) is printed as "message 50|||".
TInstanceMessage Message(int ACode, const QString& AFile, const QString& AGuid = QString(),
                         const QString& ABookmark = QString()) {
  TInstanceMessage m;
  m.Code = ACode;
  m.FileName = AFile;
  m.GuidText = AGuid;
  m.Bookmark = ABookmark;
  return m;
}

class InstanceChannelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Local sockets need an application object for their events. One that already exists is kept,
    // since Qt allows only one at a time.
    if (!QCoreApplication::instance()) {
      // QCoreApplication holds on to argc and argv by reference, so they must live as long as it
      // does, hence static.
      static int argc = 1;
      static char name[] = "qlx_platform_tests";
      static char* argv[] = {name, nullptr};
      static QCoreApplication app(argc, argv);
    }
  }
  void SetUp() override { ASSERT_TRUE(FRuntime.isValid()); }
  // Must name the same folder the peer derives from XDG_RUNTIME_DIR, or neither side finds the
  // other.
  QString Folder() const { return FRuntime.path() + QStringLiteral("/quillnest"); }

  // Starts a listening peer and returns the socket it listens on.
  QString StartListener(PeerProcess& APeer) {
    const QString line = APeer.NextLine();
    EXPECT_TRUE(line.startsWith(QStringLiteral("listening "))) << line.toStdString();
    // Skips the ten characters of "listening ", leaving the socket path.
    return line.mid(10);
  }

  // Outlives the peers, which are locals of the test bodies, so they are killed before the folder
  // is removed.
  QTemporaryDir FRuntime;
};

TEST_F(InstanceChannelTest, MessagesReachAnotherProcess) {
  PeerProcess peer(FRuntime.path(), {QStringLiteral("listen")});
  StartListener(peer);

  TInstanceChannel sender(Folder());
  ASSERT_TRUE(sender.SendToFirst(Message(51, QStringLiteral("/n/My Notes.qlx"))));
  EXPECT_EQ(peer.NextLine(), QStringLiteral("message 51|/n/My Notes.qlx||"));

  EXPECT_EQ(sender.SendToAll(Message(52, QStringLiteral("/n/a.qlx"), QString::fromLatin1(kGuid),
                                     QStringLiteral("Intro"))),
            1);
  EXPECT_EQ(peer.NextLine(), QStringLiteral("message 52|/n/a.qlx|%1|Intro").arg(QLatin1String(kGuid)));
}

TEST_F(InstanceChannelTest, FirstMeansTheOldestListenerAndAllMeansEveryOne) {
  PeerProcess older(FRuntime.path(), {QStringLiteral("listen")});
  const QString olderSocket = StartListener(older);
  PeerProcess newer(FRuntime.path(), {QStringLiteral("listen")});
  StartListener(newer);
  // Make the age order unambiguous whatever the file system's time stamps.
  const timespec aMinuteAgo{::time(nullptr) - 60, 0};
  const timespec times[2] = {aMinuteAgo, aMinuteAgo};
  // Sets the older socket back by 60 seconds. Two peers started in quick succession could
  // otherwise carry equal times.
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(olderSocket).constData(), times, 0), 0);

  TInstanceChannel sender(Folder());
  // The sender never listens, so only the two peers are counted.
  ASSERT_EQ(sender.PeerSockets().size(), 2);
  EXPECT_EQ(sender.PeerSockets().first(), olderSocket);
  ASSERT_TRUE(sender.SendToFirst(Message(51, QStringLiteral("/n/first.qlx"))));
  EXPECT_EQ(sender.SendToAll(Message(50, QString())), 2);

  EXPECT_EQ(older.NextLine(), QStringLiteral("message 51|/n/first.qlx||"));
  EXPECT_EQ(older.NextLine(), QStringLiteral("message 50|||"));
  // The newer peer's first line is already code 50, which proves that code 51 went to the older
  // one alone.
  EXPECT_EQ(newer.NextLine(), QStringLiteral("message 50|||"))
      << "the open message went to the newer instance too";
}

TEST_F(InstanceChannelTest, SocketOfAKilledProcessIsSkippedAndRemoved) {
  PeerProcess dead(FRuntime.path(), {QStringLiteral("listen")});
  const QString deadSocket = StartListener(dead);
  dead.Kill();
  // Without this check the later one for the file's absence could pass although nothing was
  // removed.
  ASSERT_TRUE(QFile::exists(deadSocket)) << "a killed listener leaves its socket file behind";

  TInstanceChannel sender(Folder());
  EXPECT_FALSE(sender.SendToFirst(Message(50, QString())));
  EXPECT_FALSE(QFile::exists(deadSocket));

  PeerProcess alive(FRuntime.path(), {QStringLiteral("listen")});
  StartListener(alive);
  PeerProcess dead2(FRuntime.path(), {QStringLiteral("listen")});
  const QString dead2Socket = StartListener(dead2);
  dead2.Kill();
  // One live and one dead socket are present. The count covers only deliveries, so it is 1, and
  // the dead one does not stop the other.
  EXPECT_EQ(sender.SendToAll(Message(51, QStringLiteral("/n/a.qlx"))), 1);
  EXPECT_EQ(alive.NextLine(), QStringLiteral("message 51|/n/a.qlx||"));
  EXPECT_FALSE(QFile::exists(dead2Socket));
}

// Runs AWork on another thread while this thread's event loop serves the
// listening channel.
template <typename F>
auto WhileServing(F AWork) {
  // The launch policy matters: a deferred task would never report ready, and the loop below would
  // not end.
  auto future = std::async(std::launch::async, AWork);
  while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return future.get();
}

// Writes raw bytes to the socket, then waits for the reply or the end of the
// connection and returns what came back. With AHangUp the sender goes away
// right after writing, as a sender that crashes in the middle would.
QByteArray SendRaw(const QString& APath, const QByteArray& ABytes, bool AHangUp) {
  QLocalSocket socket;
  socket.connectToServer(APath);
  if (!socket.waitForConnected(5000))
    return "no connection";
  socket.write(ABytes);
  socket.waitForBytesWritten(5000);
  if (AHangUp) {
    socket.abort();
    return QByteArray();
  }
  QByteArray reply;
  // Ends at the four bytes of a full reply, on disconnection, or after five seconds of silence.
  // The last readAll picks up bytes that arrived together with the disconnection.
  while (socket.state() == QLocalSocket::ConnectedState && reply.size() < 4 && socket.waitForReadyRead(5000))
    reply += socket.readAll();
  return reply + socket.readAll();
}

// Two little-endian 32-bit numbers, code then byte count. Header(51, 1544) gives 33 00 00 00 08 06
// 00 00.
QByteArray Header(quint32 ACode, quint32 ACount) {
  QByteArray h(8, '\0');
  qToLittleEndian<quint32>(ACode, h.data());
  qToLittleEndian<quint32>(ACount, h.data() + 4);
  return h;
}

TEST_F(InstanceChannelTest, MalformedFramesAreAnsweredAndIgnored) {
  TInstanceChannel receiver(Folder());
  std::vector<TInstanceMessage> received;
  QObject::connect(&receiver, &TInstanceChannel::MessageReceived,
                   [&](const TInstanceMessage& m) { received.push_back(m); });
  ASSERT_TRUE(receiver.Listen());
  const QString path = receiver.ServerPath();

  const QByteArray good = *Message(51, QStringLiteral("/n/good.qlx")).EncodePayload();
  QByteArray unterminated = good;
  // Fills bytes 8 to 519, the whole path field, so no terminator is left while the length stays
  // right.
  unterminated.replace(8, 512, QByteArray(512, 'x'));
  const QByteArray ack(4, '\0');
  struct Case { const char* Name; QByteArray Bytes; QByteArray Reply; bool HangUp = false; };
  // Wrong counts, a missing terminator and an unknown code still get the four zero bytes. The huge
  // count comes with no payload, so its answer must follow from the header alone. Senders that
  // hang up early get nothing.
  const std::vector<Case> cases = {
      {"short payload", Header(51, 1543) + good.left(1543), ack},
      {"long payload", Header(51, 1545) + good + 'x', ack},
      {"huge byte count", Header(51, 0xFFFFFFFF), ack},
      {"path without terminator", Header(51, 1544) + unterminated, ack},
      {"unknown code", Header(53, 1544) + good, ack},
      {"broken off header", QByteArray("\x33\0\0", 3), QByteArray(), true},
      {"broken off payload", Header(51, 1544) + good.left(100), QByteArray(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray reply = WhileServing([&] { return SendRaw(path, c.Bytes, c.HangUp); });
    EXPECT_EQ(reply, c.Reply);
  }

  const auto result = WhileServing(
      [&] { return TInstanceChannel::SendFrame(path, 52, good); });
  EXPECT_EQ(result, TInstanceChannel::TSendResult::Acknowledged);
  const QDeadlineTimer patience(20000);
  // The acknowledgement may reach the sender before the signal is delivered here, so events are
  // served until the message arrives or 20 seconds pass.
  while (received.empty() && !patience.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Exactly one message means that none of the malformed frames was delivered.
  ASSERT_EQ(received.size(), 1u);
  // The payload was encoded from a message with code 51. The 52 shows that the code is taken from
  // the frame header.
  EXPECT_EQ(received[0].Code, 52);
  EXPECT_EQ(received[0].FileName, QStringLiteral("/n/good.qlx"));
}

TEST_F(InstanceChannelTest, NothingIsSentForAnOverlongPath) {
  PeerProcess peer(FRuntime.path(), {QStringLiteral("listen")});
  StartListener(peer);
  TInstanceChannel sender(Folder());
  EXPECT_FALSE(sender.SendToFirst(Message(51, QStringLiteral("/") + QString(300, u'n'))));
  EXPECT_EQ(sender.SendToAll(Message(51, QStringLiteral("/") + QString(300, u'n'))), 0);
  ASSERT_TRUE(sender.SendToFirst(Message(50, QString())));
  // The overlong messages would have been printed earlier, so this being the first line shows that
  // neither was sent.
  EXPECT_EQ(peer.NextLine(), QStringLiteral("message 50|||"));
}

}  // namespace
