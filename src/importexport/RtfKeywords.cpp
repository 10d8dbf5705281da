/*
 * Translates the name of an RTF control word into the meaning the reader acts on. RtfKeyword looks
 * the name up in one hash table, which Words builds on first use and which does not change
 * afterwards. Many names may share a meaning, so the result does not tell which word stood in the
 * file: "li" and "lin" both come back as LeftIndent. Supporting another spelling takes one more
 * table entry; a new meaning also needs a value in TRtfWord.
 */
#include "importexport/RtfKeywords.h"

#include <string_view>
#include <unordered_map>

namespace qlx {

namespace {

// The table is a local static, so it is built during the first call, and the language makes that
// first call safe to run from several threads at once. Its keys are views that own no text. They
// must refer to string literals, which live as long as the program; a key taken from a temporary
// string would dangle.
const std::unordered_map<std::string_view, TRtfWord>& Words() {
  // Keys are written without the backslash and without a number, in the exact case of the file
  // format. If a key is entered twice, the first entry stays and the later one is dropped
  // silently. Some entries work as pairs: "shppict" is kept and "nonshppict" skipped, because RTF
  // writers put the same picture in both. "listtext" and "pntext" hold a list marker as ready
  // text, for readers that know no lists, and are skipped. A new destination value must stand no
  // later than KeepDest in the enum, because IsRtfDestination compares by position.
  static const std::unordered_map<std::string_view, TRtfWord> words = {
      {"fonttbl", TRtfWord::FontTable}, {"colortbl", TRtfWord::ColorTable}, {"pict", TRtfWord::Picture},
      {"fldinst", TRtfWord::FieldInstruction}, {"fldrslt", TRtfWord::FieldResult},
      {"field", TRtfWord::Field}, {"bkmkstart", TRtfWord::BookmarkStart},
      {"listtable", TRtfWord::ListTable}, {"listoverridetable", TRtfWord::ListOverrideTable},
      {"leveltext", TRtfWord::LevelText}, {"pn", TRtfWord::OldList},
      {"shppict", TRtfWord::KeepDest}, {"shprslt", TRtfWord::KeepDest}, {"result", TRtfWord::KeepDest},
      {"stylesheet", TRtfWord::SkipDest}, {"info", TRtfWord::SkipDest}, {"pntext", TRtfWord::SkipDest},
      {"listtext", TRtfWord::SkipDest}, {"nonshppict", TRtfWord::SkipDest},
      {"header", TRtfWord::SkipDest}, {"headerl", TRtfWord::SkipDest}, {"headerr", TRtfWord::SkipDest},
      {"headerf", TRtfWord::SkipDest}, {"footer", TRtfWord::SkipDest}, {"footerl", TRtfWord::SkipDest},
      {"footerr", TRtfWord::SkipDest}, {"footerf", TRtfWord::SkipDest},
      {"footnote", TRtfWord::SkipDest}, {"xe", TRtfWord::SkipDest}, {"tc", TRtfWord::SkipDest},
      {"txe", TRtfWord::SkipDest}, {"rxe", TRtfWord::SkipDest}, {"filetbl", TRtfWord::SkipDest},
      {"revtbl", TRtfWord::SkipDest}, {"levelnumbers", TRtfWord::SkipDest},
      {"listname", TRtfWord::SkipDest}, {"pntxta", TRtfWord::SkipDest}, {"pntxtb", TRtfWord::SkipDest},
      {"annotation", TRtfWord::SkipDest}, {"atnid", TRtfWord::SkipDest},
      {"atnauthor", TRtfWord::SkipDest}, {"objdata", TRtfWord::SkipDest},
      {"ansi", TRtfWord::Ansi}, {"mac", TRtfWord::Mac}, {"pc", TRtfWord::Pc}, {"pca", TRtfWord::Pca},
      {"ansicpg", TRtfWord::AnsiCodePage}, {"f", TRtfWord::Font}, {"fcharset", TRtfWord::Charset},
      {"cpg", TRtfWord::CodePage}, {"red", TRtfWord::Red}, {"green", TRtfWord::Green},
      {"blue", TRtfWord::Blue},
      {"fs", TRtfWord::FontSize}, {"b", TRtfWord::Bold}, {"i", TRtfWord::Italic},
      {"ul", TRtfWord::Underline}, {"ulw", TRtfWord::Underline}, {"uldb", TRtfWord::Underline},
      {"ulth", TRtfWord::Underline}, {"uld", TRtfWord::UnderlineDotted},
      {"ulthd", TRtfWord::UnderlineDotted}, {"uldash", TRtfWord::UnderlineDashed},
      {"uldashd", TRtfWord::UnderlineDashed}, {"uldashdd", TRtfWord::UnderlineDashed},
      {"ulthdash", TRtfWord::UnderlineDashed}, {"ulwave", TRtfWord::UnderlineWave},
      {"ulhwave", TRtfWord::UnderlineWave}, {"ululdbwave", TRtfWord::UnderlineWave},
      {"ulnone", TRtfWord::UnderlineNone}, {"strike", TRtfWord::Strike}, {"striked", TRtfWord::Strike},
      {"v", TRtfWord::Hidden}, {"cf", TRtfWord::ForeColor}, {"cb", TRtfWord::BackColor},
      {"chcbpat", TRtfWord::BackColor}, {"highlight", TRtfWord::Highlight}, {"super", TRtfWord::Super},
      {"sub", TRtfWord::Sub}, {"nosupersub", TRtfWord::NoSuperSub}, {"plain", TRtfWord::Plain},
      {"u", TRtfWord::Unicode}, {"uc", TRtfWord::UnicodeSkip},
      {"pard", TRtfWord::Pard}, {"par", TRtfWord::Par}, {"page", TRtfWord::Par}, {"sect", TRtfWord::Par},
      {"ql", TRtfWord::AlignLeft}, {"qc", TRtfWord::AlignCenter}, {"qr", TRtfWord::AlignRight},
      {"qj", TRtfWord::AlignJustify}, {"qd", TRtfWord::AlignJustify},
      {"li", TRtfWord::LeftIndent}, {"lin", TRtfWord::LeftIndent}, {"ri", TRtfWord::RightIndent},
      {"rin", TRtfWord::RightIndent}, {"fi", TRtfWord::FirstIndent}, {"sb", TRtfWord::SpaceBefore},
      {"sa", TRtfWord::SpaceAfter}, {"intbl", TRtfWord::InTable}, {"ls", TRtfWord::ListOverride},
      {"ilvl", TRtfWord::ListLevel}, {"trowd", TRtfWord::RowDefaults}, {"trautofit", TRtfWord::AutoFit}, {"cellx", TRtfWord::CellX},
      {"clmgf", TRtfWord::MergeFirst}, {"clmrg", TRtfWord::MergeNext},
      {"clvmgf", TRtfWord::MergeDownFirst}, {"clvmrg", TRtfWord::MergeDownNext},
      {"cell", TRtfWord::Cell}, {"row", TRtfWord::Row}, {"nestcell", TRtfWord::NestCell},
      {"nestrow", TRtfWord::NestRow},
      {"line", TRtfWord::Line}, {"tab", TRtfWord::Tab}, {"emdash", TRtfWord::EmDash},
      {"endash", TRtfWord::EnDash}, {"emspace", TRtfWord::EmSpace}, {"enspace", TRtfWord::EnSpace},
      {"qmspace", TRtfWord::EnSpace}, {"bullet", TRtfWord::Bullet}, {"lquote", TRtfWord::LeftQuote},
      {"rquote", TRtfWord::RightQuote}, {"ldblquote", TRtfWord::LeftDoubleQuote},
      {"rdblquote", TRtfWord::RightDoubleQuote}, {"zwj", TRtfWord::ZeroWidthJoiner},
      {"zwnj", TRtfWord::ZeroWidthNonJoiner},
      {"picw", TRtfWord::PictureWidth}, {"pich", TRtfWord::PictureHeight},
      {"picwgoal", TRtfWord::PictureGoalWidth}, {"pichgoal", TRtfWord::PictureGoalHeight},
      {"picscalex", TRtfWord::PictureScaleX}, {"picscaley", TRtfWord::PictureScaleY},
      {"pngblip", TRtfWord::PngBlip}, {"jpegblip", TRtfWord::JpegBlip},
      {"emfblip", TRtfWord::OtherPicture}, {"wmetafile", TRtfWord::OtherPicture},
      {"macpict", TRtfWord::OtherPicture}, {"pmmetafile", TRtfWord::OtherPicture},
      {"dibitmap", TRtfWord::OtherPicture}, {"wbitmap", TRtfWord::OtherPicture},
      {"list", TRtfWord::List}, {"listid", TRtfWord::ListId}, {"listlevel", TRtfWord::ListLevelDef},
      {"levelnfc", TRtfWord::LevelNumberFormat}, {"levelnfcn", TRtfWord::LevelNumberFormat},
      {"listoverride", TRtfWord::ListOverrideDef},
      {"pnlvl", TRtfWord::OldLevel}, {"pnlvlblt", TRtfWord::OldBullet}, {"pnlvlbody", TRtfWord::OldBody},
      {"pndec", TRtfWord::OldDecimal}, {"pnucltr", TRtfWord::OldUpperLetter},
      {"pnlcltr", TRtfWord::OldLowerLetter}, {"pnucrm", TRtfWord::OldUpperRoman},
      {"pnlcrm", TRtfWord::OldLowerRoman},
  };
  return words;
}

}  // namespace

// AWord is the bare name, with the number already split off: for \fs24 the caller passes "fs",
// while "fs24" would find nothing. The match is exact and sees no prefixes or other case. Since
// the number is not looked at, \b and \b0 both give Bold, and telling on from off is left to the
// caller.
std::optional<TRtfWord> RtfKeyword(QByteArrayView AWord) {
  // The view covers the caller's bytes without copying them, and the length is passed along, so
  // they need no closing NUL. It is used only during the lookup.
  const auto found = Words().find(std::string_view(AWord.data(), size_t(AWord.size())));
  // None has to be a state of its own: FontTable is the enum's zero value, so a default TRtfWord
  // would read as a font table.
  if (found == Words().end()) return std::nullopt;
  return found->second;
}

}  // namespace qlx
