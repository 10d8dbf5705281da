/*
 * Moves the program's options between typed fields and the settings file. One table of bindings
 * drives reset, load and save of the plain options, while fonts, date formats and named styles
 * have a load and save pair each, because their defaults are known only at run time or their keys
 * are numbered. LoadFromFile puts the fields at their defaults and then reads over them, so the
 * fallback fonts and system date formats have to be set before it. The date default and the date
 * picker switch are written by their own setters, not by SaveToFile.
 */
#include "config/TQLXSetting.h"

#include "config/DateFormats.h"
#include "config/FieldBinding.h"
#include "config/SettingKeys.h"
#include "config/TGlobalCfg.h"

#include <QLocale>

namespace qlx {

namespace {

using S = TQLXSetting;
using TSettingBinding =
    std::variant<TFieldBinding<S, TBoolKey, bool>, TFieldBinding<S, TIntKey, int>,
                 TFieldBinding<S, TStringKey, QString>, TFieldBinding<S, TColorKey, TColorRef>,
                 TEnumBinding<S, TDefaultPastingAs>, TEnumBinding<S, quint8>,
                 TEnumBinding<S, TQLXWordWrap>>;

// Every option that is read and saved as a plain value, in the order of the
// Options table. StartTask (never saved), the fonts, the date formats,
// DateDefault, UseDatePicker and the named styles are handled apart.
const std::vector<TSettingBinding>& SettingBindings() {
  using B = TFieldBinding<S, TBoolKey, bool>;
  using I = TFieldBinding<S, TIntKey, int>;
  using Str = TFieldBinding<S, TStringKey, QString>;
  using Col = TFieldBinding<S, TColorKey, TColorRef>;
  namespace o = keys::Options;
  // Reset, load and save all walk this table, so an option added here is covered by all three. The
  // class gives its plain fields no initial values; one left out here has to be set in
  // ResetToDefaults instead. The number in an enum entry is its highest valid value, such as 2 for
  // dpaText, and has to follow when an enumerator is added at the end.
  static const std::vector<TSettingBinding> table = {
      I{o::Openlastfile, &S::Openlastfile},
      B{o::MultipleApp, &S::MultipleApp},
      B{o::StartMin, &S::StartMin},
      B{o::AutoCheck, &S::AutoCheck},
      I{o::CheckDay, &S::CheckDay},
      B{o::CheckBeta, &S::CheckBeta},
      B{o::MinToTray, &S::MinToTray},
      B{o::CloseToMin, &S::CloseToMin},
      B{o::UseHotkey, &S::UseHotkey},
      I{o::Hotkey, &S::Hotkey},
      B{o::HotkeyWin, &S::HotkeyWin},
      I{o::WindowTitle, &S::WindowTitle},
      TEnumBinding<S, TDefaultPastingAs>{o::DefaultPasting, int(TDefaultPastingAs::dpaText),
                                         &S::DefaultPasting},
      TEnumBinding<S, quint8>{o::MeasureUnit, kMaxMeasureUnit, &S::MeasureUnit},
      Str{keys::ui::LangFile, &S::Lang},
      B{o::TreeRowSelect, &S::TreeRowSelect},
      Str{o::BackupDir, &S::BackupDir},
      B{o::AutoSave, &S::AutoSave},
      I{o::AutoSaveValue, &S::AutoSaveValue},
      Str{o::DefaultDir, &S::DefaultDir},
      B{o::AutoSaveClose, &S::AutoSaveClose},
      B{o::AutoSaveSwitchNode, &S::AutoSaveSwitchNode},
      B{o::AutoBackup, &S::AutoBackup},
      I{o::BackupInterval, &S::BackupInterval},
      B{o::PromptBackup, &S::PromptBackup},
      I{o::BackupCopies, &S::BackupCopies},
      I{o::DefaulTreeWidth, &S::DefaultTreeWidth},
      Col{o::DefaultTreeColor, &S::DefaultTreeColor},
      Col{o::TreeFontColor, &S::TreeFontColor},
      Col{o::DefaultEditorColor, &S::DefaultEditorColor},
      B{o::MultiLineTab, &S::MultiLineTab},
      B{o::BoldTab, &S::BoldTab},
      I{o::TabPos, &S::TabPos},
      TEnumBinding<S, TQLXWordWrap>{o::WordWrap, int(TQLXWordWrap::wwNo), &S::WordWrap},
      B{o::BKLine, &S::BookmarkLine},
      B{o::LiveSpell, &S::LiveSpell},
      B{o::AtGrid, &S::AtGrid},
      B{o::AtIcon, &S::AtIcon},
      Col{o::TabFontColor, &S::TabFontColor},
      Col{o::TabColor, &S::TabColor},
      I{o::TabHeight, &S::TabHeight},
      B{o::FirstDayIsSunday, &S::FirstDayIsSunday},
      B{o::AutoDetectURL, &S::AutoDetectURL},
      Str{o::WebBrowser, &S::WebBrowser},
      B{o::DblClickURL, &S::DblClickURL},
      Str{o::StyleShortcut, &S::StyleShortcut},
  };
  return table;
}

// A font option: a name key and a size key whose defaults are the system
// message font or the main window's designed font.
struct TFontBinding {
  QStringView NameKey;
  QStringView SizeKey;
  // True takes the main window's designed font as the default, false the system message font;
  // reset, load and save each make this choice and have to agree.
  bool FromFormFont;
  QString S::*Name;
  int S::*Size;
};

constexpr TFontBinding kFontBindings[] = {
    {keys::Options::Defaulfontname, keys::Options::Defaulfontsize, false, &S::DefaultFontName,
     &S::DefaultFontSize},
    {keys::Options::DefaulTreeFontName, keys::Options::DefaulTreeFontSize, false,
     &S::TreeFontName, &S::TreeFontSize},
    {keys::Options::TabFontName, keys::Options::TabFontSize, false, &S::TabFontName,
     &S::TabFontSize},
    {keys::Options::AtFontName, keys::Options::AtFontSize, false, &S::AtFontName,
     &S::AtFontSize},
    {keys::Options::DlgFontName, keys::Options::DlgFontSize, true, &S::DlgFontName,
     &S::DlgFontSize},
    {keys::Options::MainFontName, keys::Options::MainFontSize, true, &S::MainFontName,
     &S::MainFontSize},
};

// Font sizes outside this range are damage, not a choice, and read as the default.
constexpr int kMinFontSize = 1;
// Both bounds are valid sizes: 400 is kept, while 0 and 401 give way to the default.
constexpr int kMaxFontSize = 400;

// Automatic saving more often than this is not offered; lower values read as
// kAutoSaveFallbackMinutes.
constexpr int kMinAutoSaveMinutes = 5;
// The fallback is not the minimum: a stored 4 becomes 30, while 5 stays 5.
constexpr int kAutoSaveFallbackMinutes = 30;

QString NumberedName(QStringView prefix, qsizetype number) {
  return prefix.toString() + QString::number(number);
}

}  // namespace

TQLXSetting::TQLXSetting(TGlobalCfg& cfg)
    : FCfg(cfg),
      FormDefaultFontName(QString::fromUtf16(kFallbackFontName)),
      FormDefaultFontSize(kFallbackFontSize),
      FMessageFontName(QString::fromUtf16(kFallbackFontName)),
      FMessageFontSize(kFallbackFontSize),
      FSystemDateFormats(SystemDateFormats(QLocale::system())) {
  // Comes after the initialisers because it copies the fallback fonts and system formats into the
  // option fields. No option has been read from the settings file yet, so the object holds
  // defaults until LoadFromFile is called.
  ResetToDefaults();
}

// Only stores the fallback; the font fields take it up at the next LoadFromFile. SaveFonts
// compares with the value held when it runs, so a change between load and save alters which fonts
// count as default.
void TQLXSetting::SetMessageFont(const QString& name, int pointSize) {
  FMessageFontName = name;
  FMessageFontSize = pointSize;
}

void TQLXSetting::SetFormDefaultFont(const QString& name, int pointSize) {
  FormDefaultFontName = name;
  FormDefaultFontSize = pointSize;
}

void TQLXSetting::SetSystemDateFormats(const QStringList& formats) {
  FSystemDateFormats = formats;
}

QStringList TQLXSetting::DefaultDateFormats() const {
  return qlx::DefaultDateFormats(FSystemDateFormats);
}

void TQLXSetting::ResetToDefaults() {
  ResetFields(*this, SettingBindings());
  StartTask = keys::Options::StartTask.Default;
  for (const TFontBinding& font : kFontBindings) {
    this->*font.Name = font.FromFormFont ? FormDefaultFontName : FMessageFontName;
    this->*font.Size = font.FromFormFont ? FormDefaultFontSize : FMessageFontSize;
  }
  DateFormats = DefaultDateFormats();
  StyleList.clear();
  FShowDatePicker = keys::Options::UseDatePicker.Default;
  // Has to follow the DateFormats assignment; value(0) gives an empty string for an empty list
  // instead of failing.
  FDateDefault = DateFormats.value(0);
}

void TQLXSetting::LoadFromFile() {
  ResetToDefaults();
  StartTask = FCfg.Read(keys::Options::StartTask);
  LoadFields(FCfg, *this, SettingBindings());
  if (AutoSaveValue < kMinAutoSaveMinutes) AutoSaveValue = kAutoSaveFallbackMinutes;
  LoadFonts();
  LoadDateFormats();
  LoadStyles();
  // Read after LoadDateFormats because the fallback is the first format of the loaded list, which
  // may differ from the default list.
  FDateDefault =
      FCfg.ReadString(keys::Options::kSection, keys::Options::DateDefault, DateFormats.value(0));
  FShowDatePicker = FCfg.Read(keys::Options::UseDatePicker);
}

void TQLXSetting::SaveToFile() {
  SaveFields(FCfg, *this, SettingBindings());
  SaveFonts();
  SaveDateFormats();
  SaveStyles();
  FCfg.UpdateFile();
}

void TQLXSetting::SetUseDatePicker(bool value) {
  FShowDatePicker = value;
  FCfg.WriteDefault(keys::Options::UseDatePicker, value);
  FCfg.UpdateFile();
}

void TQLXSetting::SetDateDefault(const QString& value) {
  FDateDefault = value;
  // The default is the one reading uses: the first date format.
  FCfg.WriteStringDefault(keys::Options::kSection, keys::Options::DateDefault,
                          DateFormats.value(0), value);
  FCfg.UpdateFile();
}

// --- Fonts

void TQLXSetting::LoadFonts() {
  for (const TFontBinding& font : kFontBindings) {
    const QString& defaultName = font.FromFormFont ? FormDefaultFontName : FMessageFontName;
    const int defaultSize = font.FromFormFont ? FormDefaultFontSize : FMessageFontSize;
    const QString name = FCfg.ReadString(keys::Options::kSection, font.NameKey, defaultName);
    const int size = FCfg.ReadInteger(keys::Options::kSection, font.SizeKey, defaultSize);
    this->*font.Name = name.trimmed().isEmpty() ? defaultName : name;
    this->*font.Size = size >= kMinFontSize && size <= kMaxFontSize ? size : defaultSize;
  }
}

void TQLXSetting::SaveFonts() {
  for (const TFontBinding& font : kFontBindings) {
    // The defaults have to be chosen as in LoadFonts. Otherwise a font left unwritten because it
    // equals its default would come back as a different one.
    const QString& defaultName = font.FromFormFont ? FormDefaultFontName : FMessageFontName;
    const int defaultSize = font.FromFormFont ? FormDefaultFontSize : FMessageFontSize;
    FCfg.WriteStringDefault(keys::Options::kSection, font.NameKey, defaultName, this->*font.Name);
    FCfg.WriteIntegerDefault(keys::Options::kSection, font.SizeKey, defaultSize, this->*font.Size);
  }
}

// --- Date formats: Date0, Date1, ... as plain values.

void TQLXSetting::LoadDateFormats() {
  QStringList formats;
  // The numbering has to be free of gaps: with Date0, Date1 and Date3 present, reading stops at
  // the missing Date2 and Date3 is not seen.
  for (qsizetype i = 0;; ++i) {
    const QString key = NumberedName(keys::Options::DatePrefix, i);
    if (!FCfg.ValueExists(keys::Options::kSection, key)) break;
    formats.append(FCfg.ReadString(keys::Options::kSection, key));
  }
  DateFormats = formats.isEmpty() ? DefaultDateFormats() : formats;
}

void TQLXSetting::SaveDateFormats() {
  // The old run is removed first, so that saving two formats over five leaves no Date2 to Date4
  // for the next load to pick up.
  for (qsizetype i = 0;; ++i) {
    const QString key = NumberedName(keys::Options::DatePrefix, i);
    if (!FCfg.ValueExists(keys::Options::kSection, key)) break;
    FCfg.DeleteKey(keys::Options::kSection, key);
  }
  QStringList formats;
  for (const QString& format : DateFormats) {
    if (format.isEmpty()) break;
    formats.append(format);
  }
  // The default list is not written, so it keeps following the system's
  // formats, as every other setting follows its default.
  if (formats == DefaultDateFormats()) return;
  // An empty list writes no key, and the next load then falls back to the defaults.
  for (qsizetype i = 0; i < formats.size(); ++i)
    FCfg.WriteString(keys::Options::kSection, NumberedName(keys::Options::DatePrefix, i),
                     formats[i]);
}

// --- Named styles: one section QLXStyle<n> each.

void TQLXSetting::LoadStyles() {
  namespace k = keys::QLXStyle;
  StyleList.clear();
  for (qsizetype n = 0;; ++n) {
    const QString section = NumberedName(k::kSectionPrefix, n);
    if (!FCfg.SectionExists(section)) break;
    TQLXStyle style;
    // A section without a name gets one counted from 1: section number 0 becomes Style1.
    style.Name = FCfg.ReadString(section, k::StyleName, NumberedName(u"Style", n + 1));
    // Only bits 0 and 4 are kept. A stored 17 sets both flags and 16 only ParaStyle; 19 also sets
    // both and is saved as 17.
    const int type = FCfg.Read(InSection(k::StyleType, section));
    style.TextStyle = (type & 1) != 0;
    style.ParaStyle = (type & 16) != 0;
    style.ApplyToPara = FCfg.Read(InSection(k::ApplyToPara, section));
    style.FontProps = FCfg.Read(InSection(k::FontProps, section));
    for (const QString& key : FCfg.ReadSection(section)) {
      // FontProps has a field of its own, filled above. It is skipped before the prefix tests so
      // that it cannot also be kept as a font value and written a second time.
      if (key.compare(k::FontProps.Name, Qt::CaseInsensitive) == 0) continue;
      // The prefix is matched without regard to case and cut off; SaveStyles puts it back. Keys
      // with neither prefix are passed over.
      if (key.startsWith(k::FontKeyPrefix, Qt::CaseInsensitive))
        style.FontValues.emplace_back(key.mid(k::FontKeyPrefix.size()),
                                      FCfg.ReadString(section, key));
      else if (key.startsWith(k::ParaKeyPrefix, Qt::CaseInsensitive))
        style.ParaValues.emplace_back(key.mid(k::ParaKeyPrefix.size()),
                                      FCfg.ReadString(section, key));
    }
    StyleList.push_back(std::move(style));
  }
}

void TQLXSetting::SaveStyles() {
  namespace k = keys::QLXStyle;
  // Sections are renumbered from 0, so the old ones go first; one left over from a longer list
  // could be loaded again as a style.
  FCfg.EraseSectionList(k::kSectionPrefix);
  for (size_t i = 0; i < StyleList.size(); ++i) {
    const TQLXStyle& style = StyleList[i];
    const QString section = NumberedName(k::kSectionPrefix, qsizetype(i));
    // Written whatever its value, so that a style whose other values are all defaults still has
    // its section. A missing section would end the loop in LoadStyles and hide the styles after
    // it.
    FCfg.WriteString(section, k::StyleName, style.Name);
    FCfg.WriteDefault(InSection(k::StyleType, section), style.StyleType());
    for (const auto& [property, value] : style.FontValues)
      FCfg.WriteString(section, k::FontKeyPrefix.toString() + property, value);
    FCfg.WriteDefault(InSection(k::ApplyToPara, section), style.ApplyToPara);
    FCfg.WriteDefault(InSection(k::FontProps, section), style.FontProps);
    for (const auto& [property, value] : style.ParaValues)
      FCfg.WriteString(section, k::ParaKeyPrefix.toString() + property, value);
  }
}

}  // namespace qlx
