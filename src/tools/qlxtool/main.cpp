#include "QlxTool.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList arguments = app.arguments();
  arguments.removeFirst();
  return QlxTool(out, err).Run(arguments);
}
