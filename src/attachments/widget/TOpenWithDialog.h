#pragma once

#include <QDialog>
#include <vector>

#include "platform/TDesktopApps.h"

class QListWidget;

// "Open With": the desktop's applications for a file's type; the chosen one
// is started on the file (never through a shell).
class TOpenWithDialog : public QDialog {
  Q_OBJECT

 public:
  TOpenWithDialog(const QString& AFileName, std::vector<qlx::TDesktopApp> AApps, QWidget* AParent = nullptr);

  const qlx::TDesktopApp* Chosen() const;
  QListWidget* List() const { return FList; }

  // Starts AApp on AFileName as a detached process; false when it could not
  // be started.
  static bool Launch(const qlx::TDesktopApp& AApp, const QString& AFileName);

 private:
  std::vector<qlx::TDesktopApp> FApps;
  QListWidget* FList;
};
