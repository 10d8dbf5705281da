#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "store/StoreRecords.h"

class QWidget;
class Tdm;

namespace qlx {
class IniFile;
struct TImportFile;
}  // namespace qlx

// The import commands of the File menu: each chooses its files, runs the
// GUI-free readers and importers of importexport/ with the wait dialog, and
// reports a file that cannot be imported in the "Import Error" box before
// going on with the next. The window only says where the results go.
class TQLXImportExport {
 public:
  TQLXImportExport(QWidget* AWindow, Tdm& ADm, qlx::IniFile& ACfg);

  // A note written by an outline import, to be shown as a new tab.
  std::function<void(const TNoteRecord& ANote)> NoteImported;
  // One imported file as a new item with ATitle and APage (the editor's
  // format); false when the window could not add it.
  std::function<bool(const QString& ATitle, const QByteArray& APage)> AddFileItem;
  int TreeWidth = 0;

  // Each returns whether files were chosen.
  bool TreepadImport();
  bool KeynoteImport();
  bool FileImport();

 private:
  QStringList ChooseFiles(const QString& ATitle, const QString& AFilter);
  void ImportOutlines(const QStringList& APaths, const QString& AExtension,
                      const std::function<qlx::TImportFile(const QString&)>& ARead);
  void ShowImportError(const QString& APath, const QString& AReason);

  QWidget* FWindow;
  Tdm& FDm;
  qlx::IniFile& FCfg;
};
