/*
 * Starts the program and decides whether this process opens a window. RunProgram takes the
 * instance lock, reads the command line and the few settings needed early, then asks DecideStart.
 * Only a process that is to run loads the full settings, builds the store and window and enters
 * the message loop.
 */
#include "app/window/ProgramEntry.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QMessageBox>

#include "app/WindowTexts.h"
#include "app/window/PasswordDialogs.h"
#include "app/window/StatusImages.h"
#include "app/window/TfM.h"
#include "config/AppFolders.h"
#include "config/DateFormats.h"
#include "config/LanguageFile.h"
#include "config/SettingKeys.h"
#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"
#include "platform/TInstanceChannel.h"
#include "platform/TInstanceLock.h"
#include "platform/TQLXCmdLine.h"
#include "store/Tdm.h"

namespace keys = qlx::keys;

TStartAction DecideStart(bool AFirstInstance, bool AMultipleApp, const qlx::TQLXCmdLine& ACmdLine,
                         qlx::TInstanceChannel& AChannel) {
  if (AFirstInstance) return TStartAction::saRun;
  qlx::TInstanceMessage message;
  if (!AMultipleApp) {
    // A file that is to be made new is not passed on; the first instance is then only activated.
    const bool openFile = !ACmdLine.FileName.isEmpty() && !ACmdLine.IsNew;
    message.Code = openFile ? qlx::TInstanceMessage::mcOpen : qlx::TInstanceMessage::mcActivate;
    if (openFile) message.FileName = ACmdLine.FileName;
    AChannel.SendToFirst(message);
    return TStartAction::saHandedOver;
  }
  if (ACmdLine.FileName.isEmpty() || ACmdLine.IsNew) return TStartAction::saRun;
  qlx::TFileLock probe;
  // Failing to get the lock is taken to mean that another instance holds the file. Which one is
  // not known here, so the message goes to all.
  if (probe.Acquire(ACmdLine.FileName)) return TStartAction::saRun;  // released with probe
  message.Code = qlx::TInstanceMessage::mcShow;
  message.FileName = ACmdLine.FileName;
  message.GuidText = ACmdLine.Guid.toString(QUuid::WithBraces).toUpper();
  message.Bookmark = ACmdLine.Bookmark;
  AChannel.SendToAll(message);
  return TStartAction::saHandedOver;
}

namespace {

void OpenLanguageFile(const qlx::TGlobalCfg& ACfg, const qlx::AppFolders& AFolders) {
  const QString name = ACfg.Read(keys::ui::LangFile);
  if (!name.isEmpty()) qlx::ProgramLanguage().OpenByName(AFolders.LanguageDir(), name);
}

void LoadSettings(qlx::TQLXSetting& ASetting) {
  const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // QFont::pointSize returns -1 for a font sized in pixels; the lower bound keeps the size
  // positive.
  ASetting.SetMessageFont(general.family(), std::max(1, general.pointSize()));
  ASetting.SetFormDefaultFont(general.family(), std::max(1, general.pointSize()));
  ASetting.SetSystemDateFormats(qlx::SystemDateFormats(QLocale::system()));
  ASetting.LoadFromFile();
}

}  // namespace

int RunProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(qlx::kProgramName);
  QApplication::setWindowIcon(qlx::ApplicationIcon());

  qlx::TInstanceLock instanceLock;
  instanceLock.Acquire();

  // On the heap because the window takes ownership below; cmdLine is empty after that move.
  auto cmdLine = std::make_unique<qlx::TQLXCmdLine>();
  cmdLine->ParseCmdLine();
  if (cmdLine->Warning)
    QMessageBox::warning(nullptr, qlx::TQLXCmdLine::kInvalidParameterTitle.toString(), *cmdLine->Warning);

  const qlx::AppFolders folders = qlx::AppFolders::ForThisProcess();
  folders.CreateSettingsFolders();
  qlx::TGlobalCfg cfg(folders.SettingsFile(), folders.ProgramDir());
  const bool multipleApp = cfg.Read(keys::Options::MultipleApp);
  OpenLanguageFile(cfg, folders);

  qlx::TInstanceChannel channel;
  if (DecideStart(instanceLock.IsFirstInstance(), multipleApp, *cmdLine, channel) == TStartAction::saHandedOver)
    return 0;

  qlx::TQLXSetting setting(cfg);
  LoadSettings(setting);
  Tdm dm;
  // Both callbacks are in place before the window is built, so they are ready for the first file
  // that needs a password.
  dm.OnAskFilePassword = AskFilePassword;
  dm.OnAskItemPassword = AskItemPassword;

  // Declared after the objects it is given, and so destroyed before them, since locals go in
  // reverse order.
  TfM window(dm, cfg, setting, folders);
  window.SetCommandLine(std::move(cmdLine));
  channel.Listen();
  QObject::connect(&channel, &qlx::TInstanceChannel::MessageReceived, &window, &TfM::HandleInstanceMessage);
  window.show();
  return app.exec();
}
