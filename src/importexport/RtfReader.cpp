#include "importexport/RtfReader.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/PageCheckpoints.h"
#include "importexport/RtfCodePages.h"
#include "importexport/RtfTokenizer.h"

namespace qlx {

namespace {

// RTF measures in twips; the document measures in pixels of 96 per inch.
constexpr double kTwipsPerPixel = 15.0;
// A picture whose pixels would take more memory than this is not decoded.
constexpr qint64 kMaxPicturePixels = 50'000'000;
constexpr int kListLevels = 9;
// The right edge of a table cell is cut to ten times the widest page.
constexpr int kMaxCellEdge = 316800;

// What the text of a group is for.
enum class TDest {
  Text,              // document text
  Skip,              // ignored with everything inside
  FontTable,
  ColorTable,
  Picture,
  FieldInstruction,
  Bookmark,
  ListTable,
  ListOverrideTable,
  LevelText,
  OldList,  // {\*\pn ...}: the list style of the paragraph in the old form
};

enum class TUnderline : quint8 { None, Single, Dotted, Dashed, Wave };
enum class TVertical : quint8 { Normal, Super, Sub };

struct TCharProps {
  int Font = -1;  // -1: the document's font
  int HalfPoints = 0;  // 0: the document's size
  bool Bold = false;
  bool Italic = false;
  bool Strike = false;
  bool Hidden = false;
  TUnderline Underline = TUnderline::None;
  TVertical Vertical = TVertical::Normal;
  int Foreground = -1;  // colour table index
  int Background = -1;
  QString Link;  // the target of the hyperlink field the text is the result of
  bool operator==(const TCharProps&) const = default;
};

struct TParaProps {
  Qt::Alignment Align = Qt::AlignLeft;
  int Left = 0, Right = 0, First = 0, Before = 0, After = 0;  // twips
  bool InTable = false;
  int ListOverride = 0;  // \ls; 0: none
  int ListLevel = 0;     // \ilvl
  int OldListLevel = 0;  // \pnlvlN, \pnlvlblt and \pnlvlbody give 1; 0: none
  QTextListFormat::Style OldListStyle = QTextListFormat::ListDisc;
};

struct TGroup {
  TDest Dest = TDest::Text;
  bool OwnsDest = false;   // this group started Dest; its end completes it
  bool OwnsField = false;  // this group is a \field
  bool StarPending = false;
  int UnicodeSkip = 1;  // \ucN
  TCharProps Char;
  TParaProps Para;
};

struct TFont {
  QString Name;
  int CodePage = 0;  // 0: the document's
};

struct TListLevel {
  int NumberFormat = 0;  // \levelnfc
  QString Text;          // \leveltext: a length character, then the marker
};

struct TListDef {
  int Id = 0;
  std::array<TListLevel, kListLevels> Levels;
  int LevelCount = 0;
};

struct TPicture {
  enum class TKind { Unknown, Png, Jpeg, Other } Kind = TKind::Unknown;
  int Width = 0, Height = 0, GoalWidth = 0, GoalHeight = 0;
  int ScaleX = 100, ScaleY = 100;
  QByteArray Bytes;
  int HighNibble = -1;
};

struct TField {
  QString Instruction;
  QString Link;
};

enum class TWord {
  // destinations
  FontTable, ColorTable, Picture, FieldInstruction, FieldResult, Field, BookmarkStart,
  ListTable, ListOverrideTable, LevelText, OldList, SkipDest, KeepDest,
  // document and fonts
  Ansi, Mac, Pc, Pca, AnsiCodePage, Font, Charset, CodePage, Red, Green, Blue,
  // characters
  FontSize, Bold, Italic, Underline, UnderlineDotted, UnderlineDashed, UnderlineWave, UnderlineNone,
  Strike, Hidden, ForeColor, BackColor, Highlight, Super, Sub, NoSuperSub, Plain,
  Unicode, UnicodeSkip,
  // paragraphs
  Pard, Par, AlignLeft, AlignCenter, AlignRight, AlignJustify, LeftIndent, RightIndent,
  FirstIndent, SpaceBefore, SpaceAfter, InTable, ListOverride, ListLevel,
  RowDefaults, AutoFit, CellX, Cell, Row, NestCell, NestRow,
  // special characters
  Line, Tab, EmDash, EnDash, EmSpace, EnSpace, Bullet, LeftQuote, RightQuote, LeftDoubleQuote,
  RightDoubleQuote, ZeroWidthJoiner, ZeroWidthNonJoiner,
  // pictures
  PictureWidth, PictureHeight, PictureGoalWidth, PictureGoalHeight, PictureScaleX, PictureScaleY,
  PngBlip, JpegBlip, OtherPicture,
  // list tables and old lists
  List, ListId, ListLevelDef, LevelNumberFormat, ListOverrideDef,
  OldLevel, OldBullet, OldBody, OldDecimal, OldUpperLetter, OldLowerLetter, OldUpperRoman,
  OldLowerRoman,
};

const std::unordered_map<std::string_view, TWord>& Words() {
  static const std::unordered_map<std::string_view, TWord> words = {
      {"fonttbl", TWord::FontTable}, {"colortbl", TWord::ColorTable}, {"pict", TWord::Picture},
      {"fldinst", TWord::FieldInstruction}, {"fldrslt", TWord::FieldResult},
      {"field", TWord::Field}, {"bkmkstart", TWord::BookmarkStart},
      {"listtable", TWord::ListTable}, {"listoverridetable", TWord::ListOverrideTable},
      {"leveltext", TWord::LevelText}, {"pn", TWord::OldList},
      {"shppict", TWord::KeepDest}, {"shprslt", TWord::KeepDest}, {"result", TWord::KeepDest},
      {"stylesheet", TWord::SkipDest}, {"info", TWord::SkipDest}, {"pntext", TWord::SkipDest},
      {"listtext", TWord::SkipDest}, {"nonshppict", TWord::SkipDest},
      {"header", TWord::SkipDest}, {"headerl", TWord::SkipDest}, {"headerr", TWord::SkipDest},
      {"headerf", TWord::SkipDest}, {"footer", TWord::SkipDest}, {"footerl", TWord::SkipDest},
      {"footerr", TWord::SkipDest}, {"footerf", TWord::SkipDest},
      {"footnote", TWord::SkipDest}, {"xe", TWord::SkipDest}, {"tc", TWord::SkipDest},
      {"txe", TWord::SkipDest}, {"rxe", TWord::SkipDest}, {"filetbl", TWord::SkipDest},
      {"revtbl", TWord::SkipDest}, {"levelnumbers", TWord::SkipDest},
      {"listname", TWord::SkipDest}, {"pntxta", TWord::SkipDest}, {"pntxtb", TWord::SkipDest},
      {"annotation", TWord::SkipDest}, {"atnid", TWord::SkipDest},
      {"atnauthor", TWord::SkipDest}, {"objdata", TWord::SkipDest},
      {"ansi", TWord::Ansi}, {"mac", TWord::Mac}, {"pc", TWord::Pc}, {"pca", TWord::Pca},
      {"ansicpg", TWord::AnsiCodePage}, {"f", TWord::Font}, {"fcharset", TWord::Charset},
      {"cpg", TWord::CodePage}, {"red", TWord::Red}, {"green", TWord::Green},
      {"blue", TWord::Blue},
      {"fs", TWord::FontSize}, {"b", TWord::Bold}, {"i", TWord::Italic},
      {"ul", TWord::Underline}, {"ulw", TWord::Underline}, {"uldb", TWord::Underline},
      {"ulth", TWord::Underline}, {"uld", TWord::UnderlineDotted},
      {"ulthd", TWord::UnderlineDotted}, {"uldash", TWord::UnderlineDashed},
      {"uldashd", TWord::UnderlineDashed}, {"uldashdd", TWord::UnderlineDashed},
      {"ulthdash", TWord::UnderlineDashed}, {"ulwave", TWord::UnderlineWave},
      {"ulhwave", TWord::UnderlineWave}, {"ululdbwave", TWord::UnderlineWave},
      {"ulnone", TWord::UnderlineNone}, {"strike", TWord::Strike}, {"striked", TWord::Strike},
      {"v", TWord::Hidden}, {"cf", TWord::ForeColor}, {"cb", TWord::BackColor},
      {"chcbpat", TWord::BackColor}, {"highlight", TWord::Highlight}, {"super", TWord::Super},
      {"sub", TWord::Sub}, {"nosupersub", TWord::NoSuperSub}, {"plain", TWord::Plain},
      {"u", TWord::Unicode}, {"uc", TWord::UnicodeSkip},
      {"pard", TWord::Pard}, {"par", TWord::Par}, {"page", TWord::Par}, {"sect", TWord::Par},
      {"ql", TWord::AlignLeft}, {"qc", TWord::AlignCenter}, {"qr", TWord::AlignRight},
      {"qj", TWord::AlignJustify}, {"qd", TWord::AlignJustify},
      {"li", TWord::LeftIndent}, {"lin", TWord::LeftIndent}, {"ri", TWord::RightIndent},
      {"rin", TWord::RightIndent}, {"fi", TWord::FirstIndent}, {"sb", TWord::SpaceBefore},
      {"sa", TWord::SpaceAfter}, {"intbl", TWord::InTable}, {"ls", TWord::ListOverride},
      {"ilvl", TWord::ListLevel}, {"trowd", TWord::RowDefaults}, {"trautofit", TWord::AutoFit}, {"cellx", TWord::CellX},
      {"cell", TWord::Cell}, {"row", TWord::Row}, {"nestcell", TWord::NestCell},
      {"nestrow", TWord::NestRow},
      {"line", TWord::Line}, {"tab", TWord::Tab}, {"emdash", TWord::EmDash},
      {"endash", TWord::EnDash}, {"emspace", TWord::EmSpace}, {"enspace", TWord::EnSpace},
      {"qmspace", TWord::EnSpace}, {"bullet", TWord::Bullet}, {"lquote", TWord::LeftQuote},
      {"rquote", TWord::RightQuote}, {"ldblquote", TWord::LeftDoubleQuote},
      {"rdblquote", TWord::RightDoubleQuote}, {"zwj", TWord::ZeroWidthJoiner},
      {"zwnj", TWord::ZeroWidthNonJoiner},
      {"picw", TWord::PictureWidth}, {"pich", TWord::PictureHeight},
      {"picwgoal", TWord::PictureGoalWidth}, {"pichgoal", TWord::PictureGoalHeight},
      {"picscalex", TWord::PictureScaleX}, {"picscaley", TWord::PictureScaleY},
      {"pngblip", TWord::PngBlip}, {"jpegblip", TWord::JpegBlip},
      {"emfblip", TWord::OtherPicture}, {"wmetafile", TWord::OtherPicture},
      {"macpict", TWord::OtherPicture}, {"pmmetafile", TWord::OtherPicture},
      {"dibitmap", TWord::OtherPicture}, {"wbitmap", TWord::OtherPicture},
      {"list", TWord::List}, {"listid", TWord::ListId}, {"listlevel", TWord::ListLevelDef},
      {"levelnfc", TWord::LevelNumberFormat}, {"levelnfcn", TWord::LevelNumberFormat},
      {"listoverride", TWord::ListOverrideDef},
      {"pnlvl", TWord::OldLevel}, {"pnlvlblt", TWord::OldBullet}, {"pnlvlbody", TWord::OldBody},
      {"pndec", TWord::OldDecimal}, {"pnucltr", TWord::OldUpperLetter},
      {"pnlcltr", TWord::OldLowerLetter}, {"pnucrm", TWord::OldUpperRoman},
      {"pnlcrm", TWord::OldLowerRoman},
  };
  return words;
}

bool IsDestination(TWord AWord) { return AWord <= TWord::KeepDest; }

// The list style of a \levelnfc number format; bullets take their shape from
// the marker character.
QTextListFormat::Style ListStyle(int ANumberFormat, const QString& ALevelText) {
  switch (ANumberFormat) {
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 23:
    case 255: {
      const char16_t marker = ALevelText.size() > 1 ? ALevelText.at(1).unicode() : u'\x2022';
      if (marker == u'o' || marker == u'\x25E6' || marker == u'\xF06F') return QTextListFormat::ListCircle;
      if (marker == u'\xF0A7' || marker == u'\x25AA' || marker == u'\x25A0' || marker == u'\xF0A8')
        return QTextListFormat::ListSquare;
      return QTextListFormat::ListDisc;
    }
    default: return QTextListFormat::ListDecimal;
  }
}

// The target of a HYPERLINK field instruction ("#name" for \l "name"), empty
// for every other field.
QString HyperlinkTarget(const QString& AInstruction) {
  QStringList parts;
  QString part;
  bool quoted = false, inPart = false;
  for (const QChar c : AInstruction) {
    if (c == u'"') {
      if (quoted) {
        parts << part;
        part.clear();
        inPart = false;
      }
      quoted = !quoted;
    } else if (!quoted && c.isSpace()) {
      if (inPart) parts << part;
      part.clear();
      inPart = false;
    } else {
      part += c;
      inPart = true;
    }
  }
  if (inPart || quoted) parts << part;
  if (parts.isEmpty() || parts.front().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0) return {};
  QString url, name;
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QString& p = parts.at(i);
    if (p.size() == 2 && p.at(0) == u'\\') {
      const QChar option = p.at(1).toLower();
      if (option == u'l' && i + 1 < parts.size()) name = parts.at(++i);
      else if ((option == u'o' || option == u't') && i + 1 < parts.size()) ++i;
    } else if (url.isEmpty()) {
      url = p;
    }
  }
  return name.isEmpty() ? url : url + u'#' + name;
}

// A grey framed square standing for a picture that cannot be shown.
QImage PlaceholderImage() {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(QColor(230, 230, 230));
  QPainter painter(&image);
  painter.setPen(QColor(128, 128, 128));
  painter.drawRect(0, 0, 31, 31);
  painter.drawLine(0, 0, 31, 31);
  painter.drawLine(0, 31, 31, 0);
  return image;
}

class RtfParser {
 public:
  RtfParser(const TRtfReadOptions& AOptions, QByteArrayView ARtf, QTextDocument& ADocument)
      : options_(AOptions), document_(ADocument), cursor_(&ADocument), tokenizer_(ARtf) {}

  // Reads to the end; an empty string on success, else the reason.
  QString Run();

 private:
  QString Parse();
  TGroup& Top() { return groups_.back(); }
  bool Skipping() {
    if (skipAfterUnicode_ == 0) return false;
    --skipAfterUnicode_;
    return true;
  }

  void StartGroup();
  void EndGroup();
  void CompleteDestination(const TGroup& AEnded);
  void ControlWord(const TRtfToken& AToken);
  void DestinationWord(TWord AWord);
  void PictureWord(TWord AWord, int AParam);
  void ListWord(TWord AWord, int AParam);
  void CharacterWord(TWord AWord, const TRtfToken& AToken);
  void ControlSymbol(char ASymbol);
  void TextBytes(QByteArrayView ABytes);
  void PictureBytes(QByteArrayView ABytes, bool AHex);
  void ColorTableBytes(QByteArrayView ABytes);
  void FlushBytes();
  void Characters(const QString& AText);
  void AppendText(const QString& AText);
  void FlushText();
  void EmitHidden();
  void BeginContent();
  void ParagraphEnd();
  void CellEnd();
  void RowEnd();
  void EnsureCell();
  void EndTable();
  void ApplyColumnWidths();
  void ApplyParagraphFormat();
  void AddToList(const TParaProps& AProps);
  // A new list whose first item is the cursor's paragraph.
  QTextList* MakeList(QTextListFormat::Style AStyle, int AIndent);
  void InsertPicture();
  QString ImageResource();
  QTextCharFormat CharFormat(const TCharProps& AProps);
  int CodePage();
  void Finish();

  const TRtfReadOptions& options_;
  QTextDocument& document_;
  QTextCursor cursor_;
  RtfTokenizer tokenizer_;
  RtfCodePageDecoder decoder_;
  QString error_;

  std::vector<TGroup> groups_;
  int skipAfterUnicode_ = 0;
  int documentCodePage_ = 1252;

  std::map<int, TFont> fonts_;
  int fontBeingDefined_ = 0;
  QString fontName_;  // the name being read, up to its ';'
  std::vector<std::optional<QColor>> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorGiven_ = false;
  std::vector<TListDef> listDefs_;
  std::map<int, int> listOverrides_;  // \ls -> \listid
  bool overrideOpen_ = false;
  int overrideLs_ = 0, overrideListId_ = 0;
  QString levelText_;
  TPicture picture_;
  int pictureCount_ = 0;
  QSize pictureSize_;
  bool placeholderAdded_ = false;
  std::vector<TField> fields_;
  QString bookmarkName_;
  QString pendingBookmark_;

  QByteArray pendingBytes_;
  QString pendingText_;
  TCharProps pendingProps_;
  QString hiddenText_;
  bool formatCached_ = false;
  TCharProps cachedProps_;
  QTextCharFormat cachedFormat_;
  bool pendingBreak_ = false;  // a paragraph ended; its successor is made when content comes

  QTextTable* table_ = nullptr;
  int row_ = 0, column_ = 0;
  bool inCell_ = false;
  std::vector<int> rowCellX_, firstRowCellX_;
  bool rowAutoFit_ = false, firstRowAutoFit_ = false;
  std::map<std::pair<int, int>, QTextList*> lists_;     // (\ls, \ilvl)
  std::map<std::pair<int, int>, QTextList*> oldLists_;  // (level, style) of the running \pn list
};

QString RtfParser::Run() {
  // One edit block for the whole document: the layout (when the document
  // has one) and the cursors' positions are brought up to date once, at the
  // end, instead of after every insertion.
  cursor_.beginEditBlock();
  const QString error = Parse();
  cursor_.endEditBlock();
  return error;
}

QString RtfParser::Parse() {
  groups_.emplace_back();
  for (;;) {
    const TRtfToken token = tokenizer_.Next();
    if (token.Kind != TRtfTokenKind::Text && token.Kind != TRtfTokenKind::Hex) FlushBytes();
    switch (token.Kind) {
      case TRtfTokenKind::End:
        if (tokenizer_.BinaryCutOff() && token.Param > RtfReader::kMaxPictureBytes)
          return QStringLiteral("The RTF text holds a binary block larger than the limit of 64 MB.");
        Finish();
        return {};
      case TRtfTokenKind::GroupStart:
        if (int(groups_.size()) > RtfReader::kMaxGroupDepth)
          return QStringLiteral("The RTF text nests groups deeper than the limit of 1000 levels.");
        StartGroup();
        break;
      case TRtfTokenKind::GroupEnd:
        EndGroup();
        if (groups_.size() == 1) {  // the document's own group is closed
          Finish();
          return error_;
        }
        break;
      case TRtfTokenKind::Word:
        if (Top().Dest != TDest::Skip) ControlWord(token);
        break;
      case TRtfTokenKind::Symbol:
        if (Top().Dest != TDest::Skip) ControlSymbol(token.Symbol);
        break;
      case TRtfTokenKind::Hex:
        if (Top().Dest == TDest::Skip || Skipping()) break;
        if (Top().Dest == TDest::Picture) break;
        pendingBytes_.append(char(token.Byte));
        break;
      case TRtfTokenKind::Text:
        if (Top().Dest != TDest::Skip) TextBytes(token.Data);
        break;
      case TRtfTokenKind::Binary:
        if (token.Param > RtfReader::kMaxPictureBytes)
          return QStringLiteral("The RTF text holds a binary block larger than the limit of 64 MB.");
        if (Top().Dest == TDest::Picture) PictureBytes(token.Data, false);
        break;
    }
    if (!error_.isEmpty()) return error_;
  }
}

void RtfParser::StartGroup() {
  skipAfterUnicode_ = 0;
  TGroup group = Top();
  group.OwnsDest = false;
  group.OwnsField = false;
  group.StarPending = false;
  groups_.push_back(std::move(group));
}

void RtfParser::EndGroup() {
  skipAfterUnicode_ = 0;
  if (groups_.size() <= 1) return;
  const TGroup ended = std::move(groups_.back());
  groups_.pop_back();
  if (ended.OwnsDest) CompleteDestination(ended);
  if (ended.OwnsField && !fields_.empty()) fields_.pop_back();
}

void RtfParser::CompleteDestination(const TGroup& AEnded) {
  switch (AEnded.Dest) {
    case TDest::Picture:
      InsertPicture();
      break;
    case TDest::FieldInstruction:
      if (!fields_.empty()) fields_.back().Link = HyperlinkTarget(fields_.back().Instruction);
      break;
    case TDest::Bookmark:
      if (pendingBookmark_.isEmpty()) pendingBookmark_ = bookmarkName_.trimmed();
      bookmarkName_.clear();
      break;
    case TDest::LevelText:
      if (!listDefs_.empty() && listDefs_.back().LevelCount > 0)
        listDefs_.back().Levels[listDefs_.back().LevelCount - 1].Text = levelText_;
      levelText_.clear();
      break;
    case TDest::OldList:
      Top().Para.OldListLevel = AEnded.Para.OldListLevel;
      Top().Para.OldListStyle = AEnded.Para.OldListStyle;
      break;
    case TDest::FontTable:
      if (!fontName_.trimmed().isEmpty() && fonts_[fontBeingDefined_].Name.isEmpty())
        fonts_[fontBeingDefined_].Name = fontName_.trimmed();
      fontName_.clear();
      break;
    case TDest::ListOverrideTable:
      if (overrideOpen_) listOverrides_[overrideLs_] = overrideListId_;
      overrideOpen_ = false;
      break;
    default:
      break;
  }
}

void RtfParser::ControlWord(const TRtfToken& AToken) {
  TGroup& group = Top();
  const bool star = group.StarPending;
  group.StarPending = false;
  const auto found = Words().find(std::string_view(AToken.Word.data(), size_t(AToken.Word.size())));
  if (found == Words().end()) {
    if (star) {
      group.Dest = TDest::Skip;
    } else if (!Skipping() && group.Dest == TDest::FieldInstruction && AToken.Word.size() == 1) {
      // a field switch such as \l written without doubling its backslash
      fields_.back().Instruction += u'\\' + QString::fromLatin1(AToken.Word) + u' ';
    }
    return;
  }
  const TWord word = found->second;
  if (IsDestination(word)) {
    DestinationWord(word);
    return;
  }
  if (star) {
    group.Dest = TDest::Skip;
    return;
  }
  if (word != TWord::Unicode && Skipping()) return;
  const int param = AToken.Param;
  switch (group.Dest) {
    case TDest::FontTable:
      if (word == TWord::Font) {
        fontBeingDefined_ = param;
        fonts_[param];
        fontName_.clear();
      } else if (word == TWord::Charset) {
        fonts_[fontBeingDefined_].CodePage = RtfCharsetCodePage(param);
      } else if (word == TWord::CodePage) {
        fonts_[fontBeingDefined_].CodePage = param;
      } else if (word == TWord::Unicode) {
        CharacterWord(word, AToken);
      }
      return;
    case TDest::ColorTable:
      if (word == TWord::Red) red_ = std::clamp(param, 0, 255);
      else if (word == TWord::Green) green_ = std::clamp(param, 0, 255);
      else if (word == TWord::Blue) blue_ = std::clamp(param, 0, 255);
      else return;
      colorGiven_ = true;
      return;
    case TDest::Picture:
      PictureWord(word, param);
      return;
    case TDest::ListTable:
    case TDest::ListOverrideTable:
      ListWord(word, param);
      return;
    case TDest::Text:
    case TDest::OldList:
      CharacterWord(word, AToken);
      return;
    default:  // the text of a name or field instruction: characters only
      if (word == TWord::Unicode || (word >= TWord::Line && word <= TWord::ZeroWidthNonJoiner))
        CharacterWord(word, AToken);
  }
}

void RtfParser::DestinationWord(TWord AWord) {
  TGroup& group = Top();
  auto start = [&](TDest ADest) {
    group.Dest = ADest;
    group.OwnsDest = true;
  };
  switch (AWord) {
    case TWord::FontTable: start(TDest::FontTable); break;
    case TWord::ColorTable: start(TDest::ColorTable); break;
    case TWord::Picture:
      start(TDest::Picture);
      picture_ = {};
      break;
    case TWord::FieldInstruction:
      if (fields_.empty()) {
        group.Dest = TDest::Skip;
      } else {
        start(TDest::FieldInstruction);
      }
      break;
    case TWord::FieldResult:
      if (!fields_.empty() && !fields_.back().Link.isEmpty()) group.Char.Link = fields_.back().Link;
      break;
    case TWord::Field:
      fields_.emplace_back();
      group.OwnsField = true;
      break;
    case TWord::BookmarkStart:
      start(TDest::Bookmark);
      bookmarkName_.clear();
      break;
    case TWord::ListTable: start(TDest::ListTable); break;
    case TWord::ListOverrideTable: start(TDest::ListOverrideTable); break;
    case TWord::LevelText:
      start(group.Dest == TDest::ListTable ? TDest::LevelText : TDest::Skip);
      levelText_.clear();
      break;
    case TWord::OldList: start(TDest::OldList); break;
    case TWord::SkipDest: group.Dest = TDest::Skip; break;
    default: break;  // a group whose content is document text
  }
}

void RtfParser::PictureWord(TWord AWord, int AParam) {
  switch (AWord) {
    case TWord::PictureWidth: picture_.Width = AParam; break;
    case TWord::PictureHeight: picture_.Height = AParam; break;
    case TWord::PictureGoalWidth: picture_.GoalWidth = AParam; break;
    case TWord::PictureGoalHeight: picture_.GoalHeight = AParam; break;
    case TWord::PictureScaleX: picture_.ScaleX = AParam; break;
    case TWord::PictureScaleY: picture_.ScaleY = AParam; break;
    case TWord::PngBlip: picture_.Kind = TPicture::TKind::Png; break;
    case TWord::JpegBlip: picture_.Kind = TPicture::TKind::Jpeg; break;
    case TWord::OtherPicture: picture_.Kind = TPicture::TKind::Other; break;
    default: break;
  }
}

void RtfParser::ListWord(TWord AWord, int AParam) {
  if (Top().Dest == TDest::ListOverrideTable) {
    if (AWord == TWord::ListOverrideDef) {
      if (overrideOpen_) listOverrides_[overrideLs_] = overrideListId_;
      overrideOpen_ = true;
      overrideLs_ = overrideListId_ = 0;
    } else if (AWord == TWord::ListId) {
      overrideListId_ = AParam;
    } else if (AWord == TWord::ListOverride) {
      overrideLs_ = AParam;
    }
    return;
  }
  if (AWord == TWord::List) {
    listDefs_.emplace_back();
  } else if (listDefs_.empty()) {
    return;
  } else if (AWord == TWord::ListId) {
    listDefs_.back().Id = AParam;
  } else if (AWord == TWord::ListLevelDef) {
    listDefs_.back().LevelCount = std::min(listDefs_.back().LevelCount + 1, kListLevels);
  } else if (AWord == TWord::LevelNumberFormat && listDefs_.back().LevelCount > 0) {
    listDefs_.back().Levels[listDefs_.back().LevelCount - 1].NumberFormat = AParam;
  }
}

void RtfParser::CharacterWord(TWord AWord, const TRtfToken& AToken) {
  TGroup& group = Top();
  TCharProps& chars = group.Char;
  TParaProps& para = group.Para;
  const int param = AToken.Param;
  const bool on = !AToken.HasParam || param != 0;
  auto twips = [&](int& AField) { AField = std::clamp(param, -31680, 31680); };
  switch (AWord) {
    case TWord::Ansi: documentCodePage_ = 1252; break;
    case TWord::Mac: documentCodePage_ = 10000; break;
    case TWord::Pc: documentCodePage_ = 437; break;
    case TWord::Pca: documentCodePage_ = 850; break;
    case TWord::AnsiCodePage: if (param > 0) documentCodePage_ = param; break;
    case TWord::Font: chars.Font = param; break;
    case TWord::FontSize: chars.HalfPoints = std::clamp(param, 0, 3276); break;
    case TWord::Bold: chars.Bold = on; break;
    case TWord::Italic: chars.Italic = on; break;
    case TWord::Underline: chars.Underline = on ? TUnderline::Single : TUnderline::None; break;
    case TWord::UnderlineDotted: chars.Underline = on ? TUnderline::Dotted : TUnderline::None; break;
    case TWord::UnderlineDashed: chars.Underline = on ? TUnderline::Dashed : TUnderline::None; break;
    case TWord::UnderlineWave: chars.Underline = on ? TUnderline::Wave : TUnderline::None; break;
    case TWord::UnderlineNone: chars.Underline = TUnderline::None; break;
    case TWord::Strike: chars.Strike = on; break;
    case TWord::Hidden: chars.Hidden = on; break;
    case TWord::ForeColor: chars.Foreground = param; break;
    case TWord::BackColor: chars.Background = param; break;
    case TWord::Highlight: chars.Background = param == 0 ? -1 : param; break;
    case TWord::Super: chars.Vertical = TVertical::Super; break;
    case TWord::Sub: chars.Vertical = TVertical::Sub; break;
    case TWord::NoSuperSub: chars.Vertical = TVertical::Normal; break;
    case TWord::Plain: {
      const QString link = chars.Link;
      chars = TCharProps{};
      chars.Link = link;
      break;
    }
    case TWord::Unicode: {
      if (group.Dest == TDest::Picture) break;
      const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
      Characters(QString(QChar(unit)));
      skipAfterUnicode_ = group.UnicodeSkip;
      break;
    }
    case TWord::UnicodeSkip: group.UnicodeSkip = std::clamp(param, 0, 16); break;
    case TWord::Pard: para = TParaProps{}; break;
    case TWord::Par: ParagraphEnd(); break;
    case TWord::AlignLeft: para.Align = Qt::AlignLeft; break;
    case TWord::AlignCenter: para.Align = Qt::AlignHCenter; break;
    case TWord::AlignRight: para.Align = Qt::AlignRight; break;
    case TWord::AlignJustify: para.Align = Qt::AlignJustify; break;
    case TWord::LeftIndent: twips(para.Left); break;
    case TWord::RightIndent: twips(para.Right); break;
    case TWord::FirstIndent: twips(para.First); break;
    case TWord::SpaceBefore: twips(para.Before); break;
    case TWord::SpaceAfter: twips(para.After); break;
    case TWord::InTable: para.InTable = on; break;
    case TWord::ListOverride: para.ListOverride = param; break;
    case TWord::ListLevel: para.ListLevel = std::clamp(param, 0, kListLevels - 1); break;
    case TWord::RowDefaults:
      rowCellX_.clear();
      rowAutoFit_ = false;
      break;
    case TWord::AutoFit: rowAutoFit_ = on; break;
    case TWord::CellX:
      if (rowCellX_.size() < 64) rowCellX_.push_back(std::clamp(param, 0, kMaxCellEdge));
      break;
    case TWord::Cell: CellEnd(); break;
    case TWord::Row: RowEnd(); break;
    case TWord::NestCell: Characters(QStringLiteral("\t")); break;
    case TWord::NestRow: Characters(QString(QChar::LineSeparator)); break;
    case TWord::Line: Characters(QString(QChar::LineSeparator)); break;
    case TWord::Tab: Characters(QStringLiteral("\t")); break;
    case TWord::EmDash: Characters(QString(QChar(0x2014))); break;
    case TWord::EnDash: Characters(QString(QChar(0x2013))); break;
    case TWord::EmSpace: Characters(QString(QChar(0x2003))); break;
    case TWord::EnSpace: Characters(QString(QChar(0x2002))); break;
    case TWord::Bullet: Characters(QString(QChar(0x2022))); break;
    case TWord::LeftQuote: Characters(QString(QChar(0x2018))); break;
    case TWord::RightQuote: Characters(QString(QChar(0x2019))); break;
    case TWord::LeftDoubleQuote: Characters(QString(QChar(0x201C))); break;
    case TWord::RightDoubleQuote: Characters(QString(QChar(0x201D))); break;
    case TWord::ZeroWidthJoiner: Characters(QString(QChar(0x200D))); break;
    case TWord::ZeroWidthNonJoiner: Characters(QString(QChar(0x200C))); break;
    case TWord::OldLevel:
      para.OldListLevel = std::clamp(param, 1, kListLevels);
      if (para.OldListStyle == QTextListFormat::ListDisc) para.OldListStyle = QTextListFormat::ListDecimal;
      break;
    case TWord::OldBullet:
      para.OldListLevel = 1;
      para.OldListStyle = QTextListFormat::ListDisc;
      break;
    case TWord::OldBody:
      para.OldListLevel = 1;
      if (para.OldListStyle == QTextListFormat::ListDisc) para.OldListStyle = QTextListFormat::ListDecimal;
      break;
    case TWord::OldDecimal: para.OldListStyle = QTextListFormat::ListDecimal; break;
    case TWord::OldUpperLetter: para.OldListStyle = QTextListFormat::ListUpperAlpha; break;
    case TWord::OldLowerLetter: para.OldListStyle = QTextListFormat::ListLowerAlpha; break;
    case TWord::OldUpperRoman: para.OldListStyle = QTextListFormat::ListUpperRoman; break;
    case TWord::OldLowerRoman: para.OldListStyle = QTextListFormat::ListLowerRoman; break;
    default: break;
  }
}

void RtfParser::ControlSymbol(char ASymbol) {
  if (ASymbol == '*') {
    Top().StarPending = true;
    return;
  }
  if (Skipping()) return;
  switch (ASymbol) {
    case '\\':
    case '{':
    case '}':
      if (Top().Dest != TDest::Picture) pendingBytes_.append(ASymbol);
      break;
    case '~': Characters(QString(QChar(0x00A0))); break;
    case '-': Characters(QString(QChar(0x00AD))); break;
    case '_': Characters(QString(QChar(0x2011))); break;
    case '\n': ParagraphEnd(); break;
    case '\t': Characters(QStringLiteral("\t")); break;
    default: break;
  }
}

void RtfParser::TextBytes(QByteArrayView ABytes) {
  while (skipAfterUnicode_ > 0 && !ABytes.isEmpty()) {
    --skipAfterUnicode_;
    ABytes = ABytes.sliced(1);
  }
  if (ABytes.isEmpty()) return;
  switch (Top().Dest) {
    case TDest::Picture: PictureBytes(ABytes, true); break;
    case TDest::ColorTable: ColorTableBytes(ABytes); break;
    default: pendingBytes_.append(ABytes); break;
  }
}

void RtfParser::PictureBytes(QByteArrayView ABytes, bool AHex) {
  if (!AHex) {
    picture_.Bytes.append(ABytes);
  } else {
    picture_.Bytes.reserve(picture_.Bytes.size() + ABytes.size() / 2);
    for (const char c : ABytes) {
      int value;
      if (c >= '0' && c <= '9') value = c - '0';
      else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
      else continue;
      if (picture_.HighNibble < 0) {
        picture_.HighNibble = value;
      } else {
        picture_.Bytes.append(char(picture_.HighNibble * 16 + value));
        picture_.HighNibble = -1;
      }
    }
  }
  if (picture_.Bytes.size() > RtfReader::kMaxPictureBytes)
    error_ = QStringLiteral("The RTF text holds a picture larger than the limit of 64 MB.");
}

void RtfParser::ColorTableBytes(QByteArrayView ABytes) {
  for (const char c : ABytes) {
    if (c != ';') continue;
    colors_.push_back(colorGiven_ ? std::optional<QColor>(QColor(red_, green_, blue_)) : std::nullopt);
    red_ = green_ = blue_ = 0;
    colorGiven_ = false;
  }
}

int RtfParser::CodePage() {
  const TGroup& group = Top();
  const int font = group.Dest == TDest::FontTable ? fontBeingDefined_ : group.Char.Font;
  const auto found = fonts_.find(font);
  if (found != fonts_.end() && found->second.CodePage != 0) return found->second.CodePage;
  return documentCodePage_;
}

void RtfParser::FlushBytes() {
  if (pendingBytes_.isEmpty()) return;
  const QString text = decoder_.Decode(CodePage(), pendingBytes_);
  pendingBytes_.clear();
  Characters(text);
}

void RtfParser::Characters(const QString& AText) {
  switch (Top().Dest) {
    case TDest::Text:
      AppendText(AText);
      break;
    case TDest::FontTable: {
      fontName_ += AText;
      const qsizetype end = fontName_.indexOf(u';');
      if (end >= 0) {
        fonts_[fontBeingDefined_].Name = fontName_.first(end).trimmed();
        fontName_.clear();
      }
      break;
    }
    case TDest::FieldInstruction: fields_.back().Instruction += AText; break;
    case TDest::Bookmark: bookmarkName_ += AText; break;
    case TDest::LevelText: levelText_ += AText; break;
    default: break;
  }
}

void RtfParser::AppendText(const QString& AText) {
  const TCharProps& props = Top().Char;
  if (props.Hidden) {
    if (!options_.OnHiddenText) return;
    FlushText();
    hiddenText_ += AText;
    return;
  }
  if (!hiddenText_.isEmpty()) EmitHidden();
  if (!pendingText_.isEmpty() && !(pendingProps_ == props)) FlushText();
  if (pendingText_.isEmpty()) pendingProps_ = props;
  pendingText_ += AText;
}

void RtfParser::FlushText() {
  if (pendingText_.isEmpty()) return;
  // Control characters other than the tab are not text, and the document's
  // own markers for frames and objects must not come from the input.
  pendingText_.removeIf([](QChar c) {
    const char16_t unit = c.unicode();
    return (unit < 0x20 && unit != u'\t') || unit == QChar::ObjectReplacementCharacter ||
           unit == 0xFDD0 || unit == 0xFDD1;
  });
  if (!pendingText_.isEmpty()) {
    BeginContent();
    cursor_.insertText(pendingText_, CharFormat(pendingProps_));
  }
  pendingText_.clear();
}

void RtfParser::EmitHidden() {
  if (hiddenText_.isEmpty()) return;
  FlushText();
  BeginContent();
  options_.OnHiddenText(hiddenText_, cursor_);
  hiddenText_.clear();
}

// Content is coming: into the table cell its paragraph belongs to, or after
// the table when it has left one, and into a new paragraph when the last one
// ended.
void RtfParser::BeginContent() {
  if (Top().Para.InTable) {
    EnsureCell();
  } else if (table_) {
    EndTable();
  }
  if (pendingBreak_) {
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    pendingBreak_ = false;
  }
}

void RtfParser::ParagraphEnd() {
  FlushText();
  EmitHidden();
  BeginContent();
  ApplyParagraphFormat();
  pendingBreak_ = true;
}

void RtfParser::CellEnd() {
  FlushText();
  EmitHidden();
  EnsureCell();
  if (pendingBreak_) {
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    pendingBreak_ = false;
  }
  ApplyParagraphFormat();
  ++column_;
  inCell_ = false;
}

void RtfParser::RowEnd() {
  FlushText();
  EmitHidden();
  if (!table_) return;
  if (row_ == 0) {
    firstRowCellX_ = rowCellX_;
    firstRowAutoFit_ = rowAutoFit_;
  }
  ++row_;
  column_ = 0;
  inCell_ = false;
  pendingBreak_ = false;
}

void RtfParser::EnsureCell() {
  if (!table_) {
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    const int columns = std::max(1, int(rowCellX_.size()));
    table_ = cursor_.insertTable(1, columns, format);
    row_ = column_ = 0;
    inCell_ = true;
    pendingBreak_ = false;
    return;
  }
  if (inCell_) return;
  if (row_ >= table_->rows()) table_->appendRows(row_ - table_->rows() + 1);
  if (column_ >= table_->columns()) table_->appendColumns(column_ - table_->columns() + 1);
  cursor_ = table_->cellAt(row_, column_).firstCursorPosition();
  inCell_ = true;
  pendingBreak_ = false;
}

void RtfParser::EndTable() {
  ApplyColumnWidths();
  cursor_.setPosition(table_->lastPosition() + 1);
  table_ = nullptr;
  inCell_ = false;
  pendingBreak_ = false;
}

// The cell edges of the first row give the column widths, unless the row
// fits its columns to their content.
void RtfParser::ApplyColumnWidths() {
  const bool firstRowDone = row_ > 0;
  const std::vector<int>& edges = firstRowDone ? firstRowCellX_ : rowCellX_;
  if ((firstRowDone ? firstRowAutoFit_ : rowAutoFit_) || int(edges.size()) != table_->columns()) return;
  QList<QTextLength> widths;
  int left = 0;
  for (const int edge : edges) {
    widths << QTextLength(QTextLength::FixedLength, std::max(1.0, (edge - left) / kTwipsPerPixel));
    left = edge;
  }
  QTextTableFormat format = table_->format();
  format.setColumnWidthConstraints(widths);
  table_->setFormat(format);
}

void RtfParser::ApplyParagraphFormat() {
  const TParaProps& props = Top().Para;
  QTextBlockFormat format;
  if (props.Align != Qt::AlignLeft) format.setAlignment(props.Align);
  if (props.Before != 0) format.setTopMargin(props.Before / kTwipsPerPixel);
  if (props.After != 0) format.setBottomMargin(props.After / kTwipsPerPixel);
  if (props.Right != 0) format.setRightMargin(props.Right / kTwipsPerPixel);
  const bool inList = props.ListOverride > 0 || props.OldListLevel > 0;
  if (!inList) {  // a list paragraph takes its indent from the list
    if (props.Left != 0) format.setLeftMargin(props.Left / kTwipsPerPixel);
    if (props.First != 0) format.setTextIndent(props.First / kTwipsPerPixel);
  }
  if (!pendingBookmark_.isEmpty()) {
    format.setProperty(kCheckpointProperty, pendingBookmark_);
    pendingBookmark_.clear();
  }
  cursor_.setBlockFormat(format);
  AddToList(props);
}

// Makes the cursor's paragraph an item of its list: the one its \\ls and
// \\ilvl (or its old-style \\pn level and style) name, made when first used.
void RtfParser::AddToList(const TParaProps& AProps) {
  if (AProps.ListOverride > 0) {
    QTextList*& list = lists_[{AProps.ListOverride, AProps.ListLevel}];
    if (list) {
      list->add(cursor_.block());
    } else {
      const auto listId = listOverrides_.find(AProps.ListOverride);
      const TListDef* def = nullptr;
      for (const TListDef& candidate : listDefs_)
        if (listId != listOverrides_.end() && candidate.Id == listId->second) def = &candidate;
      const QTextListFormat::Style style =
          def ? ListStyle(def->Levels[AProps.ListLevel].NumberFormat, def->Levels[AProps.ListLevel].Text)
              : QTextListFormat::ListDisc;
      list = MakeList(style, AProps.ListLevel + 1);
    }
    return;
  }
  if (AProps.OldListLevel > 0) {
    QTextList*& list = oldLists_[{AProps.OldListLevel, int(AProps.OldListStyle)}];
    if (list) list->add(cursor_.block());
    else list = MakeList(AProps.OldListStyle, AProps.OldListLevel);
    return;
  }
  oldLists_.clear();  // an old-style list ends at the first paragraph outside it
}

QTextList* RtfParser::MakeList(QTextListFormat::Style AStyle, int AIndent) {
  QTextListFormat format;
  format.setStyle(AStyle);
  format.setIndent(AIndent);
  return cursor_.createList(format);
}

void RtfParser::InsertPicture() {
  FlushText();
  EmitHidden();
  if (Top().Char.Hidden) return;
  BeginContent();
  QSize natural;
  QString name = ImageResource();
  if (name.isEmpty()) {
    name = QStringLiteral("rtf-placeholder.png");
    if (!placeholderAdded_) document_.addResource(QTextDocument::ImageResource, QUrl(name), PlaceholderImage());
    placeholderAdded_ = true;
    natural = QSize(32, 32);
  } else {
    natural = pictureSize_;
  }
  auto extent = [](int AGoal, int AScale, int ANatural) {
    const double scale = (AScale > 0 ? AScale : 100) / 100.0;
    const double size = AGoal > 0 ? AGoal / kTwipsPerPixel * scale : ANatural * scale;
    return std::clamp(size, 1.0, 20000.0);
  };
  QTextImageFormat format;
  format.setName(name);
  format.setWidth(extent(picture_.GoalWidth, picture_.ScaleX, natural.width()));
  format.setHeight(extent(picture_.GoalHeight, picture_.ScaleY, natural.height()));
  if (!Top().Char.Link.isEmpty()) {
    format.setAnchor(true);
    format.setAnchorHref(Top().Char.Link);
  }
  cursor_.insertImage(format);
  picture_ = {};
}

// Adds the picture as an image resource and notes its pixel size; its name, or empty when it is not
// a PNG or JPEG picture that decodes within the size limit.
QString RtfParser::ImageResource() {
  if (picture_.Kind != TPicture::TKind::Png && picture_.Kind != TPicture::TKind::Jpeg) return {};
  QBuffer buffer(&picture_.Bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels) return {};
  if (reader.read().isNull()) return {};
  const QString name = QStringLiteral("rtf-picture-%1.%2")
                           .arg(++pictureCount_)
                           .arg(picture_.Kind == TPicture::TKind::Png ? u"png" : u"jpg");
  // The file bytes, not the decoded image, so that a JPEG is written out as
  // JPEG again.
  document_.addResource(QTextDocument::ImageResource, QUrl(name), picture_.Bytes);
  pictureSize_ = size;
  return name;
}

QTextCharFormat RtfParser::CharFormat(const TCharProps& AProps) {
  if (formatCached_ && cachedProps_ == AProps) return cachedFormat_;
  QTextCharFormat format;
  const auto font = fonts_.find(AProps.Font);
  if (font != fonts_.end() && !font->second.Name.isEmpty()) format.setFontFamilies({font->second.Name});
  if (AProps.HalfPoints > 0) format.setFontPointSize(AProps.HalfPoints / 2.0);
  if (AProps.Bold) format.setFontWeight(QFont::Bold);
  if (AProps.Italic) format.setFontItalic(true);
  if (AProps.Strike) format.setFontStrikeOut(true);
  switch (AProps.Underline) {
    case TUnderline::None: break;
    case TUnderline::Single: format.setUnderlineStyle(QTextCharFormat::SingleUnderline); break;
    case TUnderline::Dotted: format.setUnderlineStyle(QTextCharFormat::DotLine); break;
    case TUnderline::Dashed: format.setUnderlineStyle(QTextCharFormat::DashUnderline); break;
    case TUnderline::Wave: format.setUnderlineStyle(QTextCharFormat::WaveUnderline); break;
  }
  if (AProps.Vertical == TVertical::Super) format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (AProps.Vertical == TVertical::Sub) format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  auto color = [&](int AIndex) -> std::optional<QColor> {
    if (AIndex < 0 || AIndex >= int(colors_.size())) return std::nullopt;
    return colors_[AIndex];
  };
  if (const auto foreground = color(AProps.Foreground)) format.setForeground(*foreground);
  if (const auto background = color(AProps.Background)) format.setBackground(*background);
  if (!AProps.Link.isEmpty()) {
    format.setAnchor(true);
    format.setAnchorHref(AProps.Link);
  }
  formatCached_ = true;
  cachedProps_ = AProps;
  cachedFormat_ = format;
  return format;
}

// The end of the input: the last paragraph gets its format unless a \par
// already gave it (a final \par ends the last paragraph, it does not start
// an empty one).
void RtfParser::Finish() {
  FlushBytes();
  FlushText();
  EmitHidden();
  if (table_ && !inCell_) {
    ApplyColumnWidths();
    return;
  }
  if (!pendingBreak_) ApplyParagraphFormat();
  if (table_) ApplyColumnWidths();
}

}  // namespace

RtfReader::RtfReader(TRtfReadOptions AOptions) : options_(std::move(AOptions)) {}

bool RtfReader::Read(QByteArrayView ARtf, QTextDocument& ADocument, QString* AError) {
  ADocument.clear();
  auto fail = [&](const QString& AMessage) {
    ADocument.clear();
    if (AError) *AError = AMessage;
    return false;
  };
  if (ARtf.size() > kMaxInputBytes) return fail(QStringLiteral("The RTF text is larger than the limit of 256 MB."));
  qsizetype start = 0;
  while (start < ARtf.size() && QChar::isSpace(uchar(ARtf[start]))) ++start;
  if (!ARtf.sliced(start).startsWith("{\\rtf")) return fail(QStringLiteral("The text is not in RTF format."));

  const bool undo = ADocument.isUndoRedoEnabled();
  ADocument.setUndoRedoEnabled(false);
  QString error;
  {
    RtfParser parser(options_, ARtf.sliced(start), ADocument);
    error = parser.Run();
  }
  ADocument.setUndoRedoEnabled(undo);
  if (!error.isEmpty()) return fail(error);
  return true;
}

}  // namespace qlx
