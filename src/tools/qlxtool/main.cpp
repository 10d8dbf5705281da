#include "QlxTool.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstring>
#include <memory>

namespace {

// Imports and page exports build documents with fonts and pictures, which
// need a GUI application; without a display they run on the offscreen
// platform. Every other command stays a plain console program.
bool NeedsDocuments(int argc, char** argv) {
  return argc > 1 && (std::strcmp(argv[1], "import") == 0 || std::strcmp(argv[1], "export-page") == 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<QCoreApplication> app;
  if (NeedsDocuments(argc, argv)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QTextStream out(stdout);
  QTextStream err(stderr);
  return QlxTool(out, err).Run(argc, argv);
}
