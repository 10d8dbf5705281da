/*
 * Loads program-wide settings into the fields of TGlobalCfg on construction and writes them back
 * on destruction, unless the configuration is read-only. Binding tables pair each key with a
 * member, so the same rows serve loading, saving and, for tables, resetting. Custom colours,
 * toolbars and the line and table defaults are not held in fields: callers load and save them on
 * request through the methods further down. Those methods put their values into the INI object at
 * once, and its base class writes the file last.
 */
#include "config/TGlobalCfg.h"

#include "config/FieldBinding.h"

#include <algorithm>

namespace qlx {

namespace {

using TCfgBinding =
    std::variant<TFieldBinding<TGlobalCfg, TBoolKey, bool>,
                 TFieldBinding<TGlobalCfg, TStringKey, QString>,
                 TFieldBinding<TGlobalCfg, TColorKey, TColorRef>, TEnumBinding<TGlobalCfg, TAttachShow>>;

// The fields of TGlobalCfg with their keys, in field order. SoundFile (its
// default depends on the program folder) and LastCheckDate (always written)
// are handled apart.
const std::array<TCfgBinding, 11>& CfgBindings() {
  using C = TGlobalCfg;
  // Built once, on the first call, and shared afterwards. A new row needs the array size raised
  // here and in the return type.
  static const std::array<TCfgBinding, 11> table = {
      TFieldBinding<C, TBoolKey, bool>{keys::Remind::Sound, &C::PlaySound},
      TFieldBinding<C, TBoolKey, bool>{keys::ui::SpecChar, &C::ShowSpecChars},
      TFieldBinding<C, TColorKey, TColorRef>{keys::ui::GLastTextColor, &C::LastTextColor},
      TFieldBinding<C, TColorKey, TColorRef>{keys::ui::GLastTextBackColor, &C::LastTextBackColor},
      TFieldBinding<C, TStringKey, QString>{keys::ui::LastOpenPath, &C::LastOpenPath},
      TFieldBinding<C, TStringKey, QString>{keys::ui::LastSavePath, &C::LastSavePath},
      TFieldBinding<C, TBoolKey, bool>{keys::ui::OnTop, &C::AlwaysOnTop},
      TFieldBinding<C, TBoolKey, bool>{keys::ui::TreeIcon, &C::TreeIcons},
      TFieldBinding<C, TBoolKey, bool>{keys::ui::RulerVisible, &C::RulerVisible},
      TEnumBinding<C, TAttachShow>{keys::ui::AttachShow, int(TAttachShow::asHide), &C::AttachShow},
      TFieldBinding<C, TBoolKey, bool>{keys::paste::SrcUrl, &C::PasteSourceURL},
  };
  return table;
}

using TTableBinding = std::variant<TFieldBinding<TTableProperties, TIntKey, int>,
                                   TFieldBinding<TTableProperties, TColorKey, TColorRef>>;

const std::array<TTableBinding, 21>& TableBindings() {
  using T = TTableProperties;
  using I = TFieldBinding<T, TIntKey, int>;
  using Col = TFieldBinding<T, TColorKey, TColorRef>;
  namespace k = keys::Table;
  // The compiler checks only that key and member have matching types. Two swapped integer rows
  // would still compile and store values under the wrong keys.
  static const std::array<TTableBinding, 21> table = {
      I{k::Columns, &T::Columns},
      I{k::Rows, &T::Rows},
      I{k::BestWidth, &T::BestWidth},
      I{k::BorderWidth, &T::BorderWidth},
      Col{k::BorderColor, &T::BorderColor},
      Col{k::BorderLightColor, &T::BorderLightColor},
      I{k::BorderStyle, &T::BorderStyle},
      I{k::BorderVSpacing, &T::BorderVSpacing},
      I{k::BorderHSpacing, &T::BorderHSpacing},
      I{k::CellBorderWidth, &T::CellBorderWidth},
      Col{k::CellBorderColor, &T::CellBorderColor},
      Col{k::CellBorderLightColor, &T::CellBorderLightColor},
      I{k::CellHPadding, &T::CellHPadding},
      I{k::CellVPadding, &T::CellVPadding},
      I{k::CellBorderStyle, &T::CellBorderStyle},
      I{k::VRuleWidth, &T::VRuleWidth},
      Col{k::VRuleColor, &T::VRuleColor},
      I{k::HRuleWidth, &T::HRuleWidth},
      Col{k::HRuleColor, &T::HRuleColor},
      I{k::CellVSpacing, &T::CellVSpacing},
      I{k::CellHSpacing, &T::CellHSpacing},
  };
  return table;
}

struct TToolbarDefault {
  QStringView Name;
  TToolbarState State;
};

// The result owns its text, for example TB_tbMain. Callers keep it in a local variable so that it
// outlives the calls that take it as a view.
QString ToolbarSection(QStringView toolbar) {
  return keys::Toolbar::kSectionPrefix.toString() + toolbar.toString();
}

// Pads to at least six digits but never cuts: 0xFF becomes 0000FF and 0xFF000005 stays FF000005.
// Eight digits at most, which is the limit LoadCustomColors accepts.
QString CustomColorText(quint32 value) {
  return QString::number(value, 16).toUpper().rightJustified(6, u'0');
}

}  // namespace

// FProgramDir is set in the initialiser list so that it is ready when the body asks for the
// default sound file. In LoadFields the first argument is the configuration to read and the second
// the object to fill; here they are the same.
TGlobalCfg::TGlobalCfg(const QString& fileName, const QString& programDir)
    : IniFile(fileName), FProgramDir(programDir) {
  LoadFields(*this, *this, CfgBindings());
  SoundFile = ReadString(keys::Remind::kSection, keys::Remind::SoundFile, DefaultSoundFile());
  LastCheckDate = Read(keys::Options::LastCheckDate);
}

// The fields must be written here, while they still exist; by the time the base destructor runs
// they are gone.
TGlobalCfg::~TGlobalCfg() {
  if (!IsReadOnly()) WriteFields();
  // ~IniFile writes the file.
}

void TGlobalCfg::WriteFields() {
  SaveFields(*this, *this, CfgBindings());
  // Passes the same computed default as the constructor, so the comparison matches what a missing
  // key would read as.
  WriteStringDefault(keys::Remind::kSection, keys::Remind::SoundFile, DefaultSoundFile(),
                     SoundFile);
  Write(keys::Options::LastCheckDate, LastCheckDate);
}

// --- Custom colours

TCustomColors TGlobalCfg::LoadCustomColors() const {
  TCustomColors colors;
  // Filling first means that empty, unreadable or absent fields below simply stay unused.
  colors.fill(kUnusedCustomColor);
  const QString text = Read(keys::ui::CustomColors_Text);
  if (text.isEmpty()) return colors;
  const QStringList fields = text.split(u',');
  // Covers both a short list and one with more fields than there are slots; extra fields are
  // ignored.
  const qsizetype count = std::min<qsizetype>(fields.size(), colors.size());
  for (qsizetype i = 0; i < count; ++i) {
    const QString field = fields[i].trimmed();
    bool ok = false;
    // Eight hexadecimal digits fill 32 bits. A longer field leaves ok false and is skipped, as is
    // an empty one, which toUInt rejects.
    const quint32 value = field.size() <= 8 ? field.toUInt(&ok, 16) : 0;
    if (ok) colors[size_t(i)] = value;
  }
  return colors;
}

void TGlobalCfg::SaveCustomColors(const TCustomColors& colors) {
  QStringList fields;
  bool seenUsed = false;
  // Goes backwards so that unused slots at the end are dropped while gaps before a used slot stay
  // as empty fields. Red 0xFF, an unused slot, 0xFF00 and then only unused slots give
  // 0000FF,,00FF00. With no slot used the text is empty, which is the key's default.
  for (auto it = colors.rbegin(); it != colors.rend(); ++it) {
    const bool used = *it != kUnusedCustomColor;
    seenUsed = seenUsed || used;
    if (seenUsed) fields.prepend(used ? CustomColorText(*it) : QString());
  }
  WriteDefault(keys::ui::CustomColors_Text, fields.join(u','));
}

// --- Toolbars

QString TGlobalCfg::JoinDelimited(const QStringList& entries) {
  QStringList parts;
  for (const QString& entry : entries) {
    // Quotes are needed wherever SplitDelimited would otherwise lose something: a comma would
    // split the entry, and leading spaces would be dropped. The entries a, b,c and an empty one
    // become a,"b,c","".
    const bool quote = entry.isEmpty() || entry.contains(u',') || entry.contains(u'"') ||
                       entry.trimmed() != entry;
    if (!quote) {
      parts.append(entry);
      continue;
    }
    QString doubled = entry;
    doubled.replace(u'"', QStringLiteral("\"\""));
    parts.append(u'"' + doubled + u'"');
  }
  return parts.join(u',');
}

QStringList TGlobalCfg::SplitDelimited(QStringView text) {
  QStringList entries;
  // Blank text means no entries, not one empty entry; JoinDelimited writes a single empty entry as
  // two quotes, so the cases stay distinct.
  if (text.trimmed().isEmpty()) return entries;
  QString current;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (quoted) {
      if (ch != u'"') {
        current += ch;
      } else if (i + 1 < text.size() && text[i + 1] == u'"') {
        current += u'"';
        // Steps over the second quote of a doubled pair; otherwise it would be taken as the
        // closing quote.
        ++i;
      } else {
        quoted = false;
      }
    } else if (ch == u'"') {
      quoted = true;
    } else if (ch == u',') {
      entries.append(current);
      current.clear();
    } else if (!ch.isSpace() || !current.isEmpty()) {
      // Spaces before an unquoted entry are dropped, but those after it are kept, so
      // LoadCustomToolbar trims the result.
      current += ch;
    }
  }
  // The last entry has no comma after it. Text ending in a comma therefore yields a final empty
  // entry, and an unclosed quote takes in the rest of the text.
  entries.append(current);
  return entries;
}

std::vector<TToolbarEntry> TGlobalCfg::LoadCustomToolbar(QStringView section) const {
  const QStringList names = SplitDelimited(ReadString(section, keys::Toolbar::Items));
  const QStringList flags = SplitDelimited(ReadString(section, keys::Toolbar::ItemsVisible));
  std::vector<TToolbarEntry> entries;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString name = names[i].trimmed();
    // Skips only the entry. The index still advances, so later names keep their own flags.
    if (name.isEmpty()) continue;
    const QString flag = i < flags.size() ? flags[i].trimmed() : QString();
    // Only False in any case, or 0, hides a button; a missing or unknown flag leaves it visible.
    const bool hidden = flag.compare(u"False", Qt::CaseInsensitive) == 0 || flag == u"0";
    entries.push_back({name, !hidden});
  }
  return entries;
}

void TGlobalCfg::SaveCustomToolbar(QStringView section, const std::vector<TToolbarEntry>& entries) {
  QStringList names;
  QStringList flags;
  for (const TToolbarEntry& entry : entries) {
    names.append(entry.Name);
    flags.append(entry.Visible ? QStringLiteral("True") : QStringLiteral("False"));
  }
  WriteString(section, keys::Toolbar::Items, JoinDelimited(names));
  WriteString(section, keys::Toolbar::ItemsVisible, JoinDelimited(flags));
}

TToolbarState TGlobalCfg::DefaultToolbarState(QStringView toolbar) {
  static const TToolbarDefault kDefaults[] = {
      {u"tbMain", {true, QStringLiteral("DockMain"), 0, 1}},
      {u"tbTree", {true, QStringLiteral("DockTree"), 0, 0}},
      {u"tbFormat", {true, QStringLiteral("DockEditor"), 0, 0}},
      {u"tbInsert", {true, QStringLiteral("DockEditor"), 0, 0}},
  };
  // Compares without regard to case and returns a copy, so callers may change it.
  for (const TToolbarDefault& entry : kDefaults)
    if (entry.Name.compare(toolbar, Qt::CaseInsensitive) == 0) return entry.State;
  // tbTable, tbStyle and the user toolbars start hidden in the main dock.
  return {false, QStringLiteral("DockMain"), 0, 1};
}

TToolbarState TGlobalCfg::LoadToolbarState(QStringView toolbar) const {
  const QString section = ToolbarSection(toolbar);
  const TToolbarState defaults = DefaultToolbarState(toolbar);
  TToolbarState state;
  // Each key falls back on its own, so a section with only some keys mixes saved values with this
  // toolbar's defaults.
  state.Visible = ReadBool(section, keys::Toolbar::Visible, defaults.Visible);
  state.CurrentDock = ReadString(section, keys::Toolbar::CurrentDock, defaults.CurrentDock);
  state.DockPos = ReadInteger(section, keys::Toolbar::DockPos, defaults.DockPos);
  state.DockRow = ReadInteger(section, keys::Toolbar::DockRow, defaults.DockRow);
  return state;
}

void TGlobalCfg::SaveToolbarState(QStringView toolbar, const TToolbarState& state) {
  const QString section = ToolbarSection(toolbar);
  WriteBool(section, keys::Toolbar::Visible, state.Visible);
  // A floating toolbar writes an empty dock; leaving the key out would bring
  // back the dock of an earlier run.
  WriteString(section, keys::Toolbar::CurrentDock, state.CurrentDock);
  WriteInteger(section, keys::Toolbar::DockPos, state.DockPos);
  WriteInteger(section, keys::Toolbar::DockRow, state.DockRow);
}

// --- Insert defaults

THLineProperties TGlobalCfg::LoadHLineProperties() const {
  // Filled by position, so the order must follow the fields of THLineProperties; width and style
  // are both integers, and a swap would go unnoticed.
  return {Read(keys::Options::LineWidth), Read(keys::Options::LineStyle),
          Read(keys::Options::LineColor)};
}

void TGlobalCfg::SaveHLineProperties(const THLineProperties& properties) {
  WriteDefault(keys::Options::LineWidth, properties.Width);
  WriteDefault(keys::Options::LineStyle, properties.Style);
  WriteDefault(keys::Options::LineColor, properties.Color);
}

TTableProperties TGlobalCfg::DefaultTableProperties() {
  TTableProperties properties;
  // Takes the defaults from the keys without reading the file, so they match what
  // LoadTableProperties returns for missing keys.
  ResetFields(properties, TableBindings());
  return properties;
}

TTableProperties TGlobalCfg::LoadTableProperties() const {
  TTableProperties properties;
  // Here the object to fill is a separate struct, so unlike the constructor this changes no field
  // of the configuration.
  LoadFields(*this, properties, TableBindings());
  return properties;
}

void TGlobalCfg::SaveTableProperties(const TTableProperties& properties) {
  SaveFields(*this, properties, TableBindings());
}

}  // namespace qlx
