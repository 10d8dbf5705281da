/*
 * Describes stored settings as compile-time constants and runs no code of its own. A key struct
 * ties a section, a key name and, where the type has one, a default; the struct type decides how
 * the value is read and written. Other code passes these constants to the configuration object or
 * puts them in binding tables, as TGlobalCfg does. Bare string views name keys or parts of keys
 * whose default or section the caller has to supply. The quoted texts are what the INI file
 * contains, so a constant can be renamed freely, but changing its text cuts it off from values
 * already saved.
 */
#pragma once

#include "config/SettingKey.h"

// Every fixed key of Quillnest.ini with its type and default, grouped by
// section: keys::<Section>::<Key>. Code reads a setting with Cfg.Read(key) and
// writes it with Cfg.WriteDefault(key, value), so the default used on reading
// is always the one the write-if-different rule compares against.
//
// Not listed here: keys whose default is computed at run time (the fonts, the
// date formats and DateDefault of TQLXSetting, Remind/SoundFile, the bounds of
// the AttachList and AllItems windows and the attachment pane sizes, whose
// defaults are the windows' designed values), per-item keys of ShortCuts and
// the <toolbar>.Items sections, and the recent-files sections.
namespace qlx::keys {

namespace Options {
// Declared ahead of the keys because their initialisers use it. It views a string literal, which
// lives as long as the program, so keys copied out of this header never hold a dangling section.
inline constexpr QStringView kSection = u"Options";
inline constexpr TBoolKey StartTask{kSection, u"StartTask", true};
// An integer key although the name reads like a switch: callers get a number, and turning it into
// a TBoolKey would change how existing files are read.
inline constexpr TIntKey Openlastfile{kSection, u"Openlastfile", 0};
inline constexpr TBoolKey MultipleApp{kSection, u"MultipleApp", true};
inline constexpr TBoolKey StartMin{kSection, u"StartMin", false};
inline constexpr TBoolKey AutoCheck{kSection, u"AutoCheck", true};
inline constexpr TIntKey CheckDay{kSection, u"CheckDay", 30};
inline constexpr TBoolKey CheckBeta{kSection, u"CheckBeta", false};
inline constexpr TBoolKey MinToTray{kSection, u"MinToTray", false};
inline constexpr TBoolKey CloseToMin{kSection, u"CloseToMin", false};
inline constexpr TBoolKey UseHotkey{kSection, u"UseHotkey", false};
inline constexpr TIntKey Hotkey{kSection, u"Hotkey", 0};
inline constexpr TBoolKey HotkeyWin{kSection, u"HotkeyWin", false};
inline constexpr TIntKey WindowTitle{kSection, u"WindowTitle", 1};
inline constexpr TIntKey DefaultPasting{kSection, u"DefaultPasting", 0};
inline constexpr TIntKey MeasureUnit{kSection, u"MeasureUnit", 0};
inline constexpr TBoolKey TreeRowSelect{kSection, u"TreeRowSelect", true};
// With an empty default, a missing key and a stored empty text look the same to the reader. The
// same goes for DefaultDir below.
inline constexpr TStringKey BackupDir{kSection, u"BackupDir", u""};
inline constexpr TBoolKey AutoSave{kSection, u"AutoSave", false};
inline constexpr TIntKey AutoSaveValue{kSection, u"AutoSaveValue", 30};
inline constexpr TStringKey DefaultDir{kSection, u"DefaultDir", u""};
inline constexpr TBoolKey AutoSaveClose{kSection, u"AutoSaveClose", false};
inline constexpr TBoolKey AutoSaveSwitchNode{kSection, u"AutoSaveSwitchNode", true};
inline constexpr TBoolKey AutoBackup{kSection, u"AutoBackup", true};
inline constexpr TIntKey BackupInterval{kSection, u"BackupInterval", 1};
inline constexpr TBoolKey PromptBackup{kSection, u"PromptBackup", false};
inline constexpr TIntKey BackupCopies{kSection, u"BackupCopies", 5};
// Font keys; their defaults are the system message font or the main window's
// designed font (TQLXSetting). The editor font's key names are spelled so.
inline constexpr QStringView Defaulfontname = u"Defaulfontname";
// Only a name, with no default attached. The caller has to pass the section and the default
// itself, and must use the same default for reading and writing or the write-if-different rule
// compares against the wrong value.
inline constexpr QStringView Defaulfontsize = u"Defaulfontsize";
// The missing letter also occurs in DefaulTreeFontSize and DefaulTreeWidth, but not in
// DefaultTreeColor. Correcting the text would make sizes and fonts saved by users fall back to
// their defaults.
inline constexpr QStringView DefaulTreeFontName = u"DefaulTreeFontName";
inline constexpr QStringView DefaulTreeFontSize = u"DefaulTreeFontSize";
inline constexpr QStringView TabFontName = u"TabFontName";
inline constexpr QStringView TabFontSize = u"TabFontSize";
inline constexpr QStringView AtFontName = u"AtFontName";
inline constexpr QStringView AtFontSize = u"AtFontSize";
inline constexpr QStringView DlgFontName = u"DlgFontName";
inline constexpr QStringView DlgFontSize = u"DlgFontSize";
inline constexpr QStringView MainFontName = u"MainFontName";
inline constexpr QStringView MainFontSize = u"MainFontSize";
inline constexpr TIntKey DefaulTreeWidth{kSection, u"DefaulTreeWidth", 150};
// A system colour index rather than a fixed RGB value. 0xFF000005 is 4278190085 unsigned; less
// 4294967296 that gives -16777211, the decimal text found in the file. Code that splits the value
// into red, green and blue must resolve the index first.
inline constexpr TColorKey DefaultTreeColor{kSection, u"DefaultTreeColor", kColorWindow};
inline constexpr TColorKey TreeFontColor{kSection, u"TreeFontColor", kColorWindowText};
inline constexpr TColorKey DefaultEditorColor{kSection, u"DefaultEditorColor", kColorWindow};
inline constexpr TBoolKey MultiLineTab{kSection, u"MultiLineTab", false};
inline constexpr TBoolKey BoldTab{kSection, u"BoldTab", true};
inline constexpr TIntKey TabPos{kSection, u"TabPos", 0};
inline constexpr TIntKey WordWrap{kSection, u"WordWrap", 0};
inline constexpr TBoolKey BKLine{kSection, u"BKLine", true};
inline constexpr TBoolKey LiveSpell{kSection, u"LiveSpell", false};
inline constexpr TBoolKey AtGrid{kSection, u"AtGrid", false};
inline constexpr TBoolKey AtIcon{kSection, u"AtIcon", true};
inline constexpr TColorKey TabFontColor{kSection, u"TabFontColor", kColorWindowText};
// Unlike TabFontColor, which falls back to a system colour, this defaults to the marker for no
// colour at all. It has to be tested for before the value is used for painting.
inline constexpr TColorKey TabColor{kSection, u"TabColor", kNoColor};
inline constexpr TIntKey TabHeight{kSection, u"TabHeight", 32};
// Date0, Date1, ...: plain values (not quoted), read while the key exists.
inline constexpr QStringView DatePrefix = u"Date";
inline constexpr TBoolKey FirstDayIsSunday{kSection, u"FirstDayIsSunday", true};
inline constexpr TBoolKey AutoDetectURL{kSection, u"AutoDetectURL", true};
inline constexpr TStringKey WebBrowser{kSection, u"WebBrowser", u""};
inline constexpr TBoolKey DblClickURL{kSection, u"DblClickURL", true};
inline constexpr TStringKey StyleShortcut{kSection, u"StyleShortcut", u"Ctrl"};
// Defaults to the first date format (TQLXSetting).
inline constexpr QStringView DateDefault = u"DateDefault";
inline constexpr TBoolKey UseDatePicker{kSection, u"UseDatePicker", true};
// Starts as empty text where StyleShortcut starts as Ctrl, so code shared by the two must take the
// default from the key it is given.
inline constexpr TStringKey TreeStyleShortcut{kSection, u"TreeStyleShortcut", u""};
inline constexpr TStringKey Lastfile{kSection, u"Lastfile", u""};
// This key type has no Default member, so there is nothing to compare a new value with and
// TGlobalCfg writes it on each save of its fields. A missing key reads as the present moment, not
// as a date long past, which matters to code that measures the time since the last check.
inline constexpr TDateTimeKey LastCheckDate{kSection, u"LastCheckDate"};
// Width, style and colour of an inserted line belong together: TGlobalCfg reads and writes the
// three as one THLineProperties. They live in the general Options section, not in one of their own
// as the table defaults do.
inline constexpr TIntKey LineWidth{kSection, u"LineWidth", 1};
inline constexpr TIntKey LineStyle{kSection, u"LineStyle", 0};
inline constexpr TColorKey LineColor{kSection, u"LineColor", kColorWindowText};
}  // namespace Options

namespace ui {
// Each namespace that needs a section constant calls it kSection or kSectionPrefix. Qualify the
// name in code, since using-directives for two of these namespaces would make a plain kSection
// ambiguous.
inline constexpr QStringView kSection = u"ui";
inline constexpr TStringKey LangFile{kSection, u"LangFile", u""};
inline constexpr TBoolKey SpecChar{kSection, u"SpecChar", false};
inline constexpr TColorKey GLastTextColor{kSection, u"GLastTextColor", kColorWindowText};
inline constexpr TColorKey GLastTextBackColor{kSection, u"GLastTextBackColor", kNoColor};
inline constexpr TStringKey LastOpenPath{kSection, u"LastOpenPath", u""};
inline constexpr TStringKey LastSavePath{kSection, u"LastSavePath", u""};
inline constexpr TBoolKey OnTop{kSection, u"OnTop", false};
inline constexpr TBoolKey TreeIcon{kSection, u"TreeIcon", true};
inline constexpr TBoolKey RulerVisible{kSection, u"RulerVisible", true};
// The file holds the number of a TAttachShow value, which TGlobalCfg converts through an enum
// binding. Reordering that enum would change the meaning of numbers already saved.
inline constexpr TIntKey AttachShow{kSection, u"AttachShow", 2};
// One text holds the whole palette as comma-separated hexadecimal values, with an empty field for
// an unused slot, as in 0000FF,,00FF00. TGlobalCfg::SaveCustomColors produces it and
// LoadCustomColors parses it.
inline constexpr TStringKey CustomColors_Text{kSection, u"CustomColors_Text", u""};
inline constexpr TStringKey Theme{kSection, u"Theme", u"Professional"};
// Position and size are stored, not the far corner. The defaults give a rectangle from 50 to 750
// across (50 + 700) and from 20 to 520 down (20 + 500). Height is listed before Width, so take
// care when filling a rectangle in order.
inline constexpr TIntKey Left{kSection, u"Left", 50};
inline constexpr TIntKey Top{kSection, u"Top", 20};
inline constexpr TIntKey Height{kSection, u"Height", 500};
inline constexpr TIntKey Width{kSection, u"Width", 700};
inline constexpr TBoolKey IsMax{kSection, u"IsMax", false};
inline constexpr TBoolKey Readonly{kSection, u"Readonly", false};
inline constexpr TBoolKey LockTB{kSection, u"LockTB", false};
inline constexpr TBoolKey Task{kSection, u"Task", false};
inline constexpr TIntKey TaskWidth{kSection, u"TaskWidth", 200};
inline constexpr TIntKey TaskPage{kSection, u"TaskPage", 0};
// The default lies below any valid zero-based position, so check for it before indexing a list.
// FilterIndex further down is a separate key and defaults to 1.
inline constexpr TIntKey TaskFilterIndex{kSection, u"TaskFilterIndex", -1};
inline constexpr TIntKey btnSearch{kSection, u"btnSearch", 0};
// "DockRight" when the attachment pane is docked right; anything else: bottom.
inline constexpr TStringKey AttachDock{kSection, u"AttachDock", u""};
// The two pane heights are bare names because their defaults come from the window at run time.
// Read and write them with kSection and the same computed default.
inline constexpr QStringView AttachDockedHeight = u"AttachDockedHeight";
inline constexpr QStringView AttachSplitHeight = u"AttachSplitHeight";
inline constexpr TBoolKey AtUseRelative{kSection, u"AtUseRelative", false};
inline constexpr TBoolKey recycle{kSection, u"recycle", false};
inline constexpr TBoolKey Templates{kSection, u"Templates", false};
inline constexpr TBoolKey StatusBar{kSection, u"StatusBar", true};
inline constexpr TBoolKey TblGrid{kSection, u"TblGrid", true};
inline constexpr TBoolKey ClipAsText{kSection, u"ClipAsText", false};
inline constexpr TIntKey FilterIndex{kSection, u"FilterIndex", 1};
// A missing key reads as 0 for this and the two size keys below, so code that uses them must be
// ready for zero and not treat it as a real size.
inline constexpr TIntKey MenuIconSize{kSection, u"MenuIconSize", 0};
inline constexpr TIntKey TBIconSize{kSection, u"TBIconSize", 0};
inline constexpr TIntKey TBButtonSize{kSection, u"TBButtonSize", 0};
}  // namespace ui

namespace paste {
// TGlobalCfg loads the single key of this section into its PasteSourceURL field together with the
// ui settings.
inline constexpr QStringView kSection = u"paste";
inline constexpr TBoolKey SrcUrl{kSection, u"SrcUrl", false};
}  // namespace paste

// Defaults of the insert-table command.
namespace Table {
// The keys match the fields of TTableProperties by name, and TableBindings in TGlobalCfg.cpp joins
// the two. A new table setting needs a key here, a field there, a row in that table and a larger
// array size. These defaults also supply DefaultTableProperties, so changing one alters the reset
// values as well.
inline constexpr QStringView kSection = u"Table";
inline constexpr TIntKey Columns{kSection, u"Columns", 2};
inline constexpr TIntKey Rows{kSection, u"Rows", 2};
inline constexpr TIntKey BestWidth{kSection, u"BestWidth", 0};
inline constexpr TIntKey BorderWidth{kSection, u"BorderWidth", 1};
inline constexpr TColorKey BorderColor{kSection, u"BorderColor", kColorWindowText};
// The system index here is hexadecimal 14, which is 20 in decimal; the file shows the whole value
// as -16777196. The light cell border below uses the same default.
inline constexpr TColorKey BorderLightColor{kSection, u"BorderLightColor", kColorBtnHighlight};
inline constexpr TIntKey BorderStyle{kSection, u"BorderStyle", 2};
inline constexpr TIntKey BorderVSpacing{kSection, u"BorderVSpacing", 2};
inline constexpr TIntKey BorderHSpacing{kSection, u"BorderHSpacing", 2};
inline constexpr TIntKey CellBorderWidth{kSection, u"CellBorderWidth", 1};
inline constexpr TColorKey CellBorderColor{kSection, u"CellBorderColor", kColorWindowText};
inline constexpr TColorKey CellBorderLightColor{kSection, u"CellBorderLightColor",
                                                kColorBtnHighlight};
inline constexpr TIntKey CellHPadding{kSection, u"CellHPadding", 1};
inline constexpr TIntKey CellVPadding{kSection, u"CellVPadding", 1};
inline constexpr TIntKey CellBorderStyle{kSection, u"CellBorderStyle", 2};
inline constexpr TIntKey VRuleWidth{kSection, u"VRuleWidth", 0};
inline constexpr TColorKey VRuleColor{kSection, u"VRuleColor", kColorWindowText};
inline constexpr TIntKey HRuleWidth{kSection, u"HRuleWidth", 0};
inline constexpr TColorKey HRuleColor{kSection, u"HRuleColor", kColorWindowText};
// Vertical comes before horizontal here and in the border spacing, but the padding pair goes the
// other way round. The bindings pair keys and fields by name, so the order has no effect on
// loading.
inline constexpr TIntKey CellVSpacing{kSection, u"CellVSpacing", 2};
inline constexpr TIntKey CellHSpacing{kSection, u"CellHSpacing", 2};
}  // namespace Table

// Tree item styles, one section each: TreeStyle0, TreeStyle1, ... with no gaps.
// Use InSection(keys::TreeStyle::Bold, sectionName). Name is always written.
namespace TreeStyle {
// Only a stem: the keys below carry it as their Section until InSection replaces it.
// InSection(Bold, u"TreeStyle3") returns a copy for section TreeStyle3 with the name Bold and
// default false unchanged. Used without that step, a key would address a section called plain
// TreeStyle, which belongs to no style.
inline constexpr QStringView kSectionPrefix = u"TreeStyle";
// Written even when empty or unchanged, so a style whose other values all equal their defaults
// still leaves a key in its section and keeps its place in the unbroken numbering.
inline constexpr TStringKey Name{kSectionPrefix, u"Name", u""};
inline constexpr TBoolKey Bold{kSectionPrefix, u"Bold", false};
inline constexpr TBoolKey Strikethrough{kSectionPrefix, u"Strikethrough", false};
// Both colours default to no colour, so a style that sets only Bold can be told apart from one
// that picks a colour, black (0) included.
inline constexpr TColorKey BGColor{kSectionPrefix, u"BGColor", kNoColor};
inline constexpr TColorKey TextColor{kSectionPrefix, u"TextColor", kNoColor};
}  // namespace TreeStyle

// Named text and paragraph styles, one section each: QLXStyle0, QLXStyle1, ...
namespace QLXStyle {
// As with tree styles, the typed keys below hold just the stem and need InSection with a numbered
// section before use.
inline constexpr QStringView kSectionPrefix = u"QLXStyle";
// A bare name without a default, so it cannot go through InSection; pass it with the numbered
// section text directly.
inline constexpr QStringView StyleName = u"StyleName";
inline constexpr TIntKey StyleType{kSectionPrefix, u"StyleType", 1};
inline constexpr TBoolKey ApplyToPara{kSectionPrefix, u"ApplyToPara", false};
// The text also starts with FontKeyPrefix below. A character property called Props would be stored
// under this same key and overwrite it, so that property name is taken.
inline constexpr TIntKey FontProps{kSectionPrefix, u"FontProps", -1};
// The editor layer stores the character format as "Font<property>" keys and
// the paragraph format as "Para<property>" keys.
inline constexpr QStringView FontKeyPrefix = u"Font";
inline constexpr QStringView ParaKeyPrefix = u"Para";
}  // namespace QLXStyle

// Toolbar sections TB_<toolbar>; these keys are written on every save.
namespace Toolbar {
// TGlobalCfg appends the toolbar name, so tbMain is stored in TB_tbMain. The entries below are
// bare names because their defaults differ by toolbar: a missing CurrentDock means DockTree for
// tbTree but DockEditor for tbFormat. DefaultToolbarState holds those values.
inline constexpr QStringView kSectionPrefix = u"TB_";
inline constexpr QStringView Visible = u"Visible";
// "DockTree", "DockEditor" or "DockMain"; any other value means floating.
inline constexpr QStringView CurrentDock = u"CurrentDock";
inline constexpr QStringView DockPos = u"DockPos";
inline constexpr QStringView DockRow = u"DockRow";
// User toolbars also hold their buttons: Items (a delimited list of command
// names, "Separator" for a separator) and Items.Visible (True/False per entry).
inline constexpr QStringView Items = u"Items";
// Matched to Items by position, not by name. Reordering one list without the other gives buttons
// the wrong visibility; a position missing here counts as visible.
inline constexpr QStringView ItemsVisible = u"Items.Visible";
// This is an entry inside the Items list and not a key. Reader and writer must agree on the text,
// or a separator would be taken for a command name.
inline constexpr QStringView Separator = u"Separator";
}  // namespace Toolbar

namespace Find {
inline constexpr QStringView kSection = u"Find";
// A list key has neither a stored count nor a default. The entries are Find0, Find1 and so on in
// section Find, and numbering starts at 0.
inline constexpr TListKey History{kSection, u"Find"};
inline constexpr TBoolKey WholeWord{kSection, u"WholeWord", true};
inline constexpr TBoolKey MatchCase{kSection, u"MatchCase", false};
inline constexpr TBoolKey Down{kSection, u"Down", true};
// Kept apart from WholeWord and MatchCase above although the defaults are equal: saving one pair
// leaves the other as it was.
inline constexpr TBoolKey SWholeWord{kSection, u"SWholeWord", true};
inline constexpr TBoolKey SMatchCase{kSection, u"SMatchCase", false};
inline constexpr TBoolKey SRegularExpr{kSection, u"SRegularExpr", false};
inline constexpr TBoolKey ScopeContent{kSection, u"ScopeContent", true};
inline constexpr TBoolKey ScopeSkipEncrypt{kSection, u"ScopeSkipEncrypt", false};
inline constexpr TBoolKey ScopeTitle{kSection, u"ScopeTitle", false};
inline constexpr TBoolKey ScopeAttach{kSection, u"ScopeAttach", false};
inline constexpr TBoolKey OptionVisible{kSection, u"OptionVisible", true};
inline constexpr TBoolKey ScopeVisible{kSection, u"ScopeVisible", true};
}  // namespace Find

namespace Replace {
// Section and prefix share the same word, so the first entry is the key Replace0 in section
// Replace.
inline constexpr TListKey History{u"Replace", u"Replace"};
}  // namespace Replace

namespace SortOption {
inline constexpr QStringView kSection = u"SortOption";
inline constexpr TIntKey SortOrder{kSection, u"SortOrder", 0};
inline constexpr TBoolKey RemoveDuplicates{kSection, u"RemoveDuplicates", false};
inline constexpr TBoolKey IgnoreCase{kSection, u"IgnoreCase", false};
}  // namespace SortOption

namespace Remind {
inline constexpr QStringView kSection = u"Remind";
inline constexpr TBoolKey Sound{kSection, u"Sound", true};
// Defaults to the program folder followed by kDefaultSoundFileName.
inline constexpr QStringView SoundFile = u"SoundFile";
// A file name, not a key. The program folder is put in front of it at run time, which is why
// SoundFile cannot be a TStringKey with a constant default.
inline constexpr QStringView kDefaultSoundFileName = u"ding.wav";
}  // namespace Remind

namespace RenameDate {
inline constexpr QStringView kSection = u"RenameDate";
inline constexpr TIntKey DateFmt{kSection, u"DateFmt", 0};
inline constexpr TIntKey Format{kSection, u"Format", 0};
// Shares its text with the integer key Format above without clashing, because list entries carry a
// number: Format is the integer, while Format0 and Format1 are list entries.
inline constexpr TListKey Formats{kSection, u"Format"};
}  // namespace RenameDate

// Printing. Margins in millimetres; PageWidth in inches.
namespace PageSetup {
inline constexpr QStringView kSection = u"PageSetup";
// The whole number 20 is converted to double at compile time. These values are ten times those of
// the same length in the PDF section, which uses centimetres, so never copy a margin between the
// two without converting.
inline constexpr TFloatKey Margin_Left{kSection, u"Margin_Left", 20};
inline constexpr TFloatKey Margin_Right{kSection, u"Margin_Right", 20};
inline constexpr TFloatKey Margin_Top{kSection, u"Margin_Top", 20};
inline constexpr TFloatKey Margin_Bottom{kSection, u"Margin_Bottom", 20};
inline constexpr TBoolKey MirrorMargins{kSection, u"MirrorMargins", false};
// A switch here, although TreeStyle uses the same key name for a colour. The section and the key
// type tell them apart.
inline constexpr TBoolKey BGColor{kSection, u"BGColor", true};
// With -1 as the default, a stored 0 can still be told apart from no stored choice. This holds for
// the paper keys and the header and footer alignment too.
inline constexpr TIntKey Orientation{kSection, u"Orientation", -1};
inline constexpr TIntKey PaperSize{kSection, u"PaperSize", -1};
inline constexpr TIntKey PaperSource{kSection, u"PaperSource", -1};
inline constexpr TStringKey Header_Text{kSection, u"Header_Text", u"- &p -"};
inline constexpr TBoolKey Header_FirstPage{kSection, u"Header_FirstPage", true};
inline constexpr TIntKey Header_Align{kSection, u"Header_Align", -1};
inline constexpr TStringKey Header_FontName{kSection, u"Header_FontName", u"Arial"};
// An integer key, so a fractional size such as 10.5 cannot be represented here.
inline constexpr TIntKey Header_FontSize{kSection, u"Header_FontSize", 10};
inline constexpr TColorKey Header_FontColor{kSection, u"Header_FontColor", kColorWindowText};
inline constexpr TIntKey Header_FontStyle{kSection, u"Header_FontStyle", 0};
// The footer defaults equal the header defaults except for this text, which starts empty. Keep the
// two groups in step when changing one.
inline constexpr TStringKey Footer_Text{kSection, u"Footer_Text", u""};
inline constexpr TBoolKey Footer_FirstPage{kSection, u"Footer_FirstPage", true};
inline constexpr TIntKey Footer_Align{kSection, u"Footer_Align", -1};
inline constexpr TStringKey Footer_FontName{kSection, u"Footer_FontName", u"Arial"};
inline constexpr TIntKey Footer_FontSize{kSection, u"Footer_FontSize", 10};
inline constexpr TColorKey Footer_FontColor{kSection, u"Footer_FontColor", kColorWindowText};
inline constexpr TIntKey Footer_FontStyle{kSection, u"Footer_FontStyle", 0};
inline constexpr TIntKey FirstPageNumber{kSection, u"FirstPageNumber", 1};
// Bring this to one unit with the margins before combining them: 8.5 inches are 215.9 mm, and the
// default side margins of 20 mm each leave 175.9 mm.
inline constexpr TFloatKey PageWidth{kSection, u"PageWidth", 8.5};
}  // namespace PageSetup

namespace Import {
// A single folder under the plain key Dir. The Export section uses the same word as a list prefix,
// giving Dir0, Dir1 and so on.
inline constexpr TStringKey Dir{u"Import", u"Dir", u""};
}  // namespace Import

namespace Export {
inline constexpr QStringView kSection = u"Export";
// Each export format has its own Range key in its own section, so a choice made for one does not
// carry over to another.
inline constexpr TIntKey Range{kSection, u"Range", 0};
inline constexpr TListKey Dirs{kSection, u"Dir"};
inline constexpr TIntKey Format{kSection, u"Format", 0};
inline constexpr TIntKey Option{kSection, u"Option", 0};
inline constexpr TBoolKey PromptOverwrite{kSection, u"PromptOverwrite", false};
inline constexpr TBoolKey PromptFilename{kSection, u"PromptFilename", false};
inline constexpr TBoolKey IncludeDivider{kSection, u"IncludeDivider", true};
// Stored apart from IncludeDivider, so switching the divider off does not lose this number.
inline constexpr TIntKey Divider{kSection, u"Divider", 2};
inline constexpr TBoolKey IncludeItemHead{kSection, u"IncludeItemHead", true};
inline constexpr TBoolKey Open{kSection, u"Open", true};
}  // namespace Export

namespace HtmlTree {
inline constexpr QStringView kSection = u"HtmlTree";
inline constexpr TIntKey Range{kSection, u"Range", 0};
inline constexpr TListKey Dirs{kSection, u"Dir"};
inline constexpr TBoolKey IncludeAttachments{kSection, u"IncludeAttachments", false};
inline constexpr TBoolKey Open{kSection, u"Open", true};
}  // namespace HtmlTree

namespace CHM {
inline constexpr QStringView kSection = u"CHM";
inline constexpr TIntKey Range{kSection, u"Range", 0};
// The prefix is Folder here and in the export sections that follow, but Dir in Export and
// HtmlTree. Shared code must take it from the key and not assume one spelling.
inline constexpr TListKey Folders{kSection, u"Folder"};
inline constexpr TBoolKey FullText{kSection, u"FullText", true};
inline constexpr TBoolKey IncludeAttachments{kSection, u"IncludeAttachments", false};
inline constexpr TBoolKey Open{kSection, u"Open", true};
}  // namespace CHM

namespace EPUB {
inline constexpr QStringView kSection = u"EPUB";
inline constexpr TIntKey Range{kSection, u"Range", 0};
inline constexpr TStringKey Author{kSection, u"Author", u""};
inline constexpr TListKey Folders{kSection, u"Folder"};
inline constexpr TBoolKey Open{kSection, u"Open", true};
}  // namespace EPUB

// Margins in centimetres.
namespace PDF {
inline constexpr QStringView kSection = u"PDF";
inline constexpr TIntKey Range{kSection, u"Range", 0};
inline constexpr TListKey Folders{kSection, u"Folder"};
inline constexpr TBoolKey Open{kSection, u"Open", true};
// A paper name stored as text, unlike PageSetup::PaperSize, which is a number. The two cannot be
// exchanged.
inline constexpr TStringKey PageSize{kSection, u"PageSize", u"A4"};
// 2.54 cm is one inch. On A4, 21 by 29.7 cm, the default margins leave 15.92 cm across (21 - 5.08)
// and 23.34 cm down (29.7 - 6.36).
inline constexpr TFloatKey LeftMargin{kSection, u"LeftMargin", 2.54};
inline constexpr TFloatKey RightMargin{kSection, u"RightMargin", 2.54};
inline constexpr TFloatKey TopMargin{kSection, u"TopMargin", 3.18};
inline constexpr TFloatKey BottomMargin{kSection, u"BottomMargin", 3.18};
}  // namespace PDF

namespace exebook {
inline constexpr QStringView kSection = u"exebook";
inline constexpr TIntKey Range{kSection, u"Range", 0};
inline constexpr TListKey Folders{kSection, u"Folder"};
inline constexpr TBoolKey DisablePrint{kSection, u"DisablePrint", false};
inline constexpr TBoolKey DisableCopy{kSection, u"DisableCopy", false};
inline constexpr TStringKey Website{kSection, u"Website", u""};
// The text is spread over AboutMsg0, AboutMsg1 and so on; a key named plain AboutMsg is not part
// of the list.
inline constexpr TListKey AboutMsg{kSection, u"AboutMsg"};
inline constexpr TBoolKey Open{kSection, u"Open", true};
}  // namespace exebook

namespace QLXExport {
inline constexpr QStringView kSection = u"QLXExport";
inline constexpr TIntKey Range{kSection, u"Range", 0};
inline constexpr TListKey Folders{kSection, u"Folder"};
inline constexpr TBoolKey Open{kSection, u"Open", true};
}  // namespace QLXExport

}  // namespace qlx::keys
