#pragma once

#include "config/SettingKey.h"
#include "config/TQLXStyle.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace qlx {

class TGlobalCfg;

// What ordinary paste inserts.
enum class TDefaultPastingAs : quint8 { dpaFormat, dpaFormatNoImagesDownload, dpaText };

// Page wrap: at the window, at the page width of the page setup less its
// margins, or not at all.
enum class TQLXWordWrap : quint8 { wwWindow, wwRuler, wwNo };

// The editor's unit of measurement: 0 inches, 1 centimetres, 2 millimetres,
// 3 picas, 4 pixels, 5 points.
constexpr quint8 kMaxMeasureUnit = 5;

// The options of the Options dialog, held in typed fields. Loaded once at
// start-up from the global settings file and saved (write-if-different)
// after the dialog is confirmed. The keys of the fields are in
// config/SettingKeys.h, section Options (Lang: ui / LangFile).
class TQLXSetting {
 public:
  // Font of the program when nothing else is known (the window layer sets
  // the real ones before LoadFromFile).
  static constexpr const char16_t* kFallbackFontName = u"Sans Serif";
  static constexpr int kFallbackFontSize = 9;

  // The settings start at their defaults; the system date formats come from
  // the system locale.
  explicit TQLXSetting(TGlobalCfg& cfg);

  // The fonts that stand in for unset font options: the system message font
  // (editor, tree, tab and list fonts) and the main window's designed font
  // (dialog and task-pane fonts). Set both before LoadFromFile.
  void SetMessageFont(const QString& name, int pointSize);
  void SetFormDefaultFont(const QString& name, int pointSize);
  // The system long date, short date, long time and short time formats (see
  // config/DateFormats.h), which head the default date formats.
  void SetSystemDateFormats(const QStringList& formats);

  void LoadFromFile();
  // Writes every option except StartTask, DateDefault and UseDatePicker,
  // then the settings file.
  void SaveToFile();

  // Written at once when set.
  bool UseDatePicker() const { return FShowDatePicker; }
  void SetUseDatePicker(bool value);
  const QString& DateDefault() const { return FDateDefault; }
  void SetDateDefault(const QString& value);

  QStringList DefaultDateFormats() const;

  bool StartTask;  // read and kept; nothing uses it
  int Openlastfile;
  bool MultipleApp;
  bool StartMin;
  bool AutoCheck;
  int CheckDay;
  bool CheckBeta;
  bool MinToTray;
  bool CloseToMin;
  bool UseHotkey;
  int Hotkey;  // shortcut code; the Super key is HotkeyWin
  bool HotkeyWin;
  int WindowTitle;
  TDefaultPastingAs DefaultPasting;
  quint8 MeasureUnit;
  QString Lang;
  bool TreeRowSelect;
  QString BackupDir;  // folder macros allowed; empty: the default backup folder
  bool AutoSave;
  int AutoSaveValue;  // minutes
  QString DefaultDir;  // folder macros allowed; empty: the default notes folder
  bool AutoSaveClose;
  bool AutoSaveSwitchNode;
  bool AutoBackup;
  int BackupInterval;
  bool PromptBackup;
  int BackupCopies;
  QString DefaultFontName;
  int DefaultFontSize;
  QString TreeFontName;
  int TreeFontSize;
  QString TabFontName;
  int TabFontSize;
  QString AtFontName;
  int AtFontSize;
  QString DlgFontName;
  int DlgFontSize;
  QString MainFontName;
  int MainFontSize;
  int DefaultTreeWidth;
  TColorRef DefaultTreeColor;
  TColorRef TreeFontColor;
  TColorRef DefaultEditorColor;
  bool MultiLineTab;
  bool BoldTab;
  int TabPos;
  TColorRef TabFontColor;
  TColorRef TabColor;
  int TabHeight;
  TQLXWordWrap WordWrap;
  bool BookmarkLine;
  bool LiveSpell;
  bool AtIcon;
  bool AtGrid;
  QStringList DateFormats;
  bool FirstDayIsSunday;
  std::vector<TQLXStyle> StyleList;
  QString StyleShortcut;
  bool AutoDetectURL;
  QString WebBrowser;
  bool DblClickURL;

 private:
  void ResetToDefaults();
  void LoadFonts();
  void SaveFonts();
  void LoadDateFormats();
  void SaveDateFormats();
  void LoadStyles();
  void SaveStyles();

  TGlobalCfg& FCfg;
  bool FShowDatePicker;
  QString FDateDefault;
  QString FormDefaultFontName;
  int FormDefaultFontSize;
  QString FMessageFontName;
  int FMessageFontSize;
  QStringList FSystemDateFormats;
};

}  // namespace qlx
