// Child process of the platform tests. The runtime folder comes from
// XDG_RUNTIME_DIR, as for the real program.
//   peer lock              take the instance lock; print "first" or "later"
//   peer filelock <file>   take the file lock; print "locked" or "busy"
//   peer listen            listen for instance messages; print "listening <socket>",
//                          then "message <code>|<file>|<guid>|<bookmark>" for each one
// Each mode then keeps running until killed. With QLX_PEER_RECORD set, the
// peer writes its parameters, one a line, to that file and ends: the tests
// start it that way as the "program" of LaunchInstance.
#include "platform/TInstanceChannel.h"
#include "platform/TInstanceLock.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace qlx;

namespace {

void Say(const QString& AText) {
  std::printf("%s\n", AText.toUtf8().constData());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList params = app.arguments().mid(1);

  const QByteArray record = qgetenv("QLX_PEER_RECORD");
  if (!record.isEmpty()) {
    QFile out(QString::fromLocal8Bit(record));
    if (!out.open(QIODevice::WriteOnly))
      return 2;
    out.write(params.join(u'\n').toUtf8());
    return 0;
  }

  const QString mode = params.value(0);
  TInstanceLock instanceLock;
  TFileLock fileLock;
  TInstanceChannel channel;
  if (mode == u"lock") {
    Say(instanceLock.Acquire() ? QStringLiteral("first") : QStringLiteral("later"));
  } else if (mode == u"filelock") {
    Say(fileLock.Acquire(params.value(1)) ? QStringLiteral("locked") : QStringLiteral("busy"));
  } else if (mode == u"listen") {
    QObject::connect(&channel, &TInstanceChannel::MessageReceived, [](const TInstanceMessage& m) {
      Say(QStringLiteral("message %1|%2|%3|%4").arg(m.Code).arg(m.FileName, m.GuidText, m.Bookmark));
    });
    if (!channel.Listen())
      return 3;
    Say(QStringLiteral("listening ") + channel.ServerPath());
  } else {
    return 1;
  }
  return app.exec();
}
