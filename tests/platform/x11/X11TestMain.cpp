#include "platform/x11/X11Session.h"
#include "platform/x11/XvfbServer.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

XvfbServer gServer;

// Starts Xvfb and the application on it before the first test (not when the
// tests are only listed) and ends both after the last.
class X11Session : public ::testing::Environment {
 public:
  X11Session(int AArgc, char** AArgv) : FArgc(AArgc), FArgv(AArgv) {}

  void SetUp() override {
    if (!gServer.Start()) return;
    qputenv("DISPLAY", QByteArray::fromStdString(gServer.Display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    FApp = std::make_unique<QGuiApplication>(FArgc, FArgv);
  }

  void TearDown() override {
    FApp.reset();
    gServer.Stop();
  }

 private:
  int FArgc;
  char** FArgv;
  std::unique_ptr<QGuiApplication> FApp;
};

}  // namespace

const std::string& TestDisplay() { return gServer.Display(); }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new X11Session(argc, argv));
  return RUN_ALL_TESTS();
}
