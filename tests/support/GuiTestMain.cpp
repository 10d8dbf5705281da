#include <QGuiApplication>

#include <gtest/gtest.h>

// Documents with fonts and images need a QGuiApplication; the tests run on
// the offscreen platform unless told otherwise. The application is never
// destroyed: its end would unload the image plugins while LeakSanitizer
// still has to walk their thread-local data at exit, which it cannot.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
