#pragma once

#include "config/IniFile.h"
#include "config/SettingKeys.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

namespace qlx {

// Attachment pane policy.
enum class TAttachShow : quint8 { asAuto, asVisible, asHide };

// The 16 custom colours of the colour dialog, in slot order, as colour values;
// kUnusedCustomColor marks an empty slot.
constexpr quint32 kUnusedCustomColor = 0xFFFFFFFF;
using TCustomColors = std::array<quint32, 16>;

// One entry of a user toolbar: a command name, or "Separator".
struct TToolbarEntry {
  QString Name;
  bool Visible = true;

  friend bool operator==(const TToolbarEntry&, const TToolbarEntry&) = default;
};

// Where a toolbar sits (section TB_<toolbar>). An empty or unknown
// CurrentDock means the toolbar floats.
struct TToolbarState {
  bool Visible = true;
  QString CurrentDock;
  int DockPos = 0;
  int DockRow = 0;

  friend bool operator==(const TToolbarState&, const TToolbarState&) = default;
};

// Defaults of the insert-horizontal-line command (Options / LineWidth,
// LineStyle, LineColor).
struct THLineProperties {
  int Width = 1;
  int Style = 0;
  TColorRef Color = kColorWindowText;

  friend bool operator==(const THLineProperties&, const THLineProperties&) = default;
};

// Defaults of the insert-table command (section Table); the field names are the keys.
struct TTableProperties {
  int Columns;
  int Rows;
  int BestWidth;
  int BorderWidth;
  TColorRef BorderColor;
  TColorRef BorderLightColor;
  int BorderStyle;
  int BorderVSpacing;
  int BorderHSpacing;
  int CellBorderWidth;
  TColorRef CellBorderColor;
  TColorRef CellBorderLightColor;
  int CellHPadding;
  int CellVPadding;
  int CellBorderStyle;
  int VRuleWidth;
  TColorRef VRuleColor;
  int HRuleWidth;
  TColorRef HRuleColor;
  int CellVSpacing;
  int CellHSpacing;

  friend bool operator==(const TTableProperties&, const TTableProperties&) = default;
};

// The global settings file Quillnest.ini. Every part of the program reads and
// writes it directly by section and key (see config/SettingKeys.h); the
// fields below mirror the keys this object itself owns. They are read when
// the object is created and written back, with the write-if-different rule,
// when it is destroyed (LastCheckDate always), unless the file is read-only.
class TGlobalCfg : public IniFile {
 public:
  // programDir: the program's folder, ending in "/"; the default reminder
  // sound lives there.
  TGlobalCfg(const QString& fileName, const QString& programDir);
  ~TGlobalCfg() override;

  // Writes the fields now (the destructor does this too).
  void WriteFields();

  bool PlaySound;              // Remind / Sound
  QString SoundFile;           // Remind / SoundFile
  bool ShowSpecChars;          // ui / SpecChar
  TColorRef LastTextColor;     // ui / GLastTextColor
  TColorRef LastTextBackColor; // ui / GLastTextBackColor
  QString LastOpenPath;        // ui / LastOpenPath
  QString LastSavePath;        // ui / LastSavePath
  bool AlwaysOnTop;            // ui / OnTop
  bool TreeIcons;              // ui / TreeIcon
  bool RulerVisible;           // ui / RulerVisible
  TAttachShow AttachShow;      // ui / AttachShow
  bool PasteSourceURL;         // paste / SrcUrl
  QDateTime LastCheckDate;     // Options / LastCheckDate

  QString DefaultSoundFile() const { return FProgramDir + keys::Remind::kDefaultSoundFileName.toString(); }

  // ui / CustomColors_Text: the used slots as hexadecimal colour values
  // separated by commas; an unused slot before the last used one is an empty
  // field, slots after it are left out.
  TCustomColors LoadCustomColors() const;
  void SaveCustomColors(const TCustomColors& colors);

  // The buttons of a user toolbar, from Items and Items.Visible of its
  // section (TB_tbCustom, TB_tbCustom2, TB_tbCustom3). A missing visibility
  // entry leaves the button visible.
  std::vector<TToolbarEntry> LoadCustomToolbar(QStringView section) const;
  void SaveCustomToolbar(QStringView section, const std::vector<TToolbarEntry>& entries);

  // Toolbar placement for a toolbar name such as "tbMain". These keys are
  // always written, not by the write-if-different rule.
  static TToolbarState DefaultToolbarState(QStringView toolbar);
  TToolbarState LoadToolbarState(QStringView toolbar) const;
  void SaveToolbarState(QStringView toolbar, const TToolbarState& state);

  THLineProperties LoadHLineProperties() const;
  void SaveHLineProperties(const THLineProperties& properties);

  static TTableProperties DefaultTableProperties();
  TTableProperties LoadTableProperties() const;
  void SaveTableProperties(const TTableProperties& properties);

  // The delimited-list form of toolbar items: entries separated by commas, an
  // entry holding a comma, a double quote or outer blanks written in double
  // quotes with embedded quotes doubled.
  static QString JoinDelimited(const QStringList& entries);
  static QStringList SplitDelimited(QStringView text);

 private:
  QString FProgramDir;
};

}  // namespace qlx
