#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/window/TfM.h"
#include "config/AppFolders.h"
#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"
#include "common/ColorValue.h"
#include "engine/VelTable.h"
#include "store/Schema.h"
#include "store/Tdm.h"
#include "tree/TItemTreeModel.h"

// The real main window on the offscreen platform, with its settings folder
// and notes files in a temporary folder.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    folders = qlx::AppFolders::Resolve({FDir.filePath(QStringLiteral("program")), FDir.filePath(QStringLiteral("config")),
                                        FDir.filePath(QStringLiteral("documents")), std::nullopt});
    folders.CreateSettingsFolders();
    cfg = std::make_unique<qlx::TGlobalCfg>(folders.SettingsFile(), folders.ProgramDir());
    setting = std::make_unique<qlx::TQLXSetting>(*cfg);
    setting->LoadFromFile();
    dm = std::make_unique<Tdm>();
  }

  void TearDown() override {
    if (window) {
      setting->CloseToMin = false;
      setting->AutoSaveClose = true;
      window->close();
    }
    window.reset();
    dm.reset();
  }

  // Builds the window and lets its deferred start run.
  TfM& Window() {
    if (!window) {
      window = std::make_unique<TfM>(*dm, *cfg, *setting, folders);
      window->resize(900, 600);
      window->show();
      QApplication::processEvents();
    }
    return *window;
  }

  QString Path(const QString& name) const { return FDir.filePath(name); }

  // A note with its item table in the file `dm` has open, as New Tab makes
  // it (tests write their files through the window's store: one per process).
  int MakeNote(const QString& ACaption, int AID = 0) {
    const int id = AID ? AID : dm->GenerateNoteID();
    if (!AID) dm->AddNoteRecord(TNoteRecord(id, ACaption, 200, 16));
    TVelTable table;
    table.SetDatabaseName(QStringLiteral("db"));
    table.SetTableName(Schema::ItemTableName(id));
    Tdm::CreateItemTable(table);
    return id;
  }

  int MakeItem(int ANoteID, int AParentID, int AOrder, const QString& ACaption) {
    return dm->AddItem(ANoteID, AParentID, AOrder, ACaption, 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
  }

  // A closed file of two notes: "Alpha" with items A1 > A1a and A2, "Beta"
  // with B1.
  QString MakeTwoNoteFile(const QString& AName = QStringLiteral("two.qlx")) {
    const QString file = Path(AName);
    dm->CreateFile(file, QString());
    alpha = MakeNote(QStringLiteral("Alpha"));
    beta = MakeNote(QStringLiteral("Beta"));
    a1 = MakeItem(alpha, 0, 0, QStringLiteral("A1"));
    a1a = MakeItem(alpha, a1, 0, QStringLiteral("A1a"));
    a2 = MakeItem(alpha, 0, 1, QStringLiteral("A2"));
    b1 = MakeItem(beta, 0, 0, QStringLiteral("B1"));
    dm->CloseFile();
    return file;
  }
  int alpha = 0, beta = 0, a1 = 0, a1a = 0, a2 = 0, b1 = 0;

  // The titles below ANode in the tree, depth first, indented by level.
  static QStringList TreeText(TItemTreeModel& AModel, const QModelIndex& ANode = QModelIndex(), int ALevel = 0) {
    QStringList lines;
    for (int row = 0; row < AModel.rowCount(ANode); ++row) {
      const QModelIndex child = AModel.index(row, 0, ANode);
      lines << QString(ALevel * 2, u' ') + AModel.Info(child).Caption;
      lines << TreeText(AModel, child, ALevel + 1);
    }
    return lines;
  }

  // Saves a picture of AWidget to $QLX_SHOT_DIR/<AName>.png when that
  // variable is set (scripts/screenshots.sh runs the tests that way).
  static void SaveShot(QWidget& AWidget, const QString& AName) {
    const QString dir = qEnvironmentVariable("QLX_SHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    EXPECT_TRUE(AWidget.grab().save(QDir(dir).filePath(AName + QStringLiteral(".png"))));
  }

  // Answers the next modal message box or dialog with AButton and keeps its
  // text; an empty text afterwards means no box was shown.
  void Answer(QMessageBox::StandardButton AButton) {
    answered.clear();
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [this, timer, AButton] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      answered = box->text() + QLatin1Char('\n') + box->informativeText();
      timer->stop();
      timer->deleteLater();
      box->button(AButton)->click();
    });
    timer->start();
  }

  // Accepts (or rejects) the next modal dialog after APrepare has filled it.
  template <class TDialog>
  void OnDialog(std::function<void(TDialog&)> APrepare, bool AAccept = true) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, APrepare, AAccept] {
      auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      timer->stop();
      timer->deleteLater();
      APrepare(*dialog);
      AAccept ? dialog->accept() : dialog->reject();
    });
    timer->start();
  }

  QTemporaryDir FDir;
  qlx::AppFolders folders;
  std::unique_ptr<qlx::TGlobalCfg> cfg;
  std::unique_ptr<qlx::TQLXSetting> setting;
  std::unique_ptr<Tdm> dm;
  std::unique_ptr<TfM> window;
  QString answered;
};
