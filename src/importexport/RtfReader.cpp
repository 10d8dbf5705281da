/*
 * Turns RTF bytes into the content of a QTextDocument in one forward pass. Tokens drive a stack of
 * group states whose top says what the current text is for and how it looks. Text waits in two
 * buffers, first as raw bytes until its code page is applied, then as characters of one format,
 * and is inserted at a single cursor, so steps that move the cursor or end a paragraph flush
 * first. Font, colour and list tables are looked up while text is inserted and must come before
 * it. A failed read leaves the document empty and gives the reason.
 */
#include "importexport/RtfReader.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "editor/PageCheckpoints.h"
#include "importexport/RtfCodePages.h"
#include "importexport/RtfKeywords.h"
#include "importexport/RtfLists.h"
#include "importexport/RtfTokenizer.h"

namespace qlx {

namespace {

// A picture whose pixels would take more memory than this is not decoded.
constexpr qint64 kMaxPicturePixels = 50'000'000;
// Fonts, colours and list definitions kept at most; hostile input could
// otherwise fill memory with a few bytes per entry.
constexpr size_t kMaxTableEntries = 4096;
// A table column is at most as wide as the widest page (22 inches).
constexpr qint64 kMaxColumnTwips = 31680;
// Merge flags of a table cell (\clmgf, \clmrg, \clvmgf, \clvmrg).
constexpr int kMergeFirst = 1, kMergeNext = 2, kMergeDownFirst = 4, kMergeDownNext = 8;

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

// Compared as a whole to decide where a run of text ends and whether the cached format still fits,
// so a new field takes part in both through the defaulted comparison. The defaults are the state
// that \plain returns to, except for Link.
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

// These values reach the document when a paragraph or cell ends, so a word placed anywhere before
// that point still counts for the whole paragraph. \pard puts back the defaults, which also takes
// the paragraph out of its table and its list.
struct TParaProps {
  Qt::Alignment Align = Qt::AlignLeft;
  int Left = 0, Right = 0, First = 0, Before = 0, After = 0;  // twips
  bool InTable = false;
  int ListOverride = 0;  // \ls; 0: none
  int ListLevel = 0;     // \ilvl
  int OldListLevel = 0;  // \pnlvlN, \pnlvlblt and \pnlvlbody give 1; 0: none
  // ListDisc doubles as "no style chosen yet": \pnlvlN and \pnlvlbody turn it into decimal, and a
  // style word that follows can still replace that.
  QTextListFormat::Style OldListStyle = QTextListFormat::ListDisc;
};

// The state of one open brace. A new group starts as a copy of its parent, so formatting is
// inherited inwards and changes end with the group; the ownership flags and the pending star are
// not inherited.
struct TGroup {
  TDest Dest = TDest::Text;
  // A plain group nested in a destination inherits Dest without owning it, so its end does not
  // insert the picture or finish the name too early.
  bool OwnsDest = false;   // this group started Dest; its end completes it
  bool OwnsField = false;  // this group is a \field
  // Set by \* and cleared by the next control word, which must be a known destination or the group
  // is skipped.
  bool StarPending = false;
  int UnicodeSkip = 1;  // \ucN
  TCharProps Char;
  TParaProps Para;
};

struct TFont {
  QString Name;
  int CodePage = 0;  // 0: the document's
};

// Levels that the input does not define keep number format 0 and an empty marker.
struct TListLevel {
  int NumberFormat = 0;  // \levelnfc
  QString Text;          // \leveltext: a length character, then the marker
};

struct TListDef {
  int Id = 0;
  std::array<TListLevel, kRtfListLevels> Levels;
  // The number of levels begun so far; the words of a level go to index LevelCount - 1.
  int LevelCount = 0;
};

// Collects one \pict group. The goal sizes are in twips and the scales in percent.
struct TPicture {
  enum class TKind { Unknown, Png, Jpeg, Other } Kind = TKind::Unknown;
  int Width = 0, Height = 0, GoalWidth = 0, GoalHeight = 0;
  int ScaleX = 100, ScaleY = 100;
  QByteArray Bytes;
  // The first digit of a hex pair whose second digit has not come yet, or -1. It is kept here
  // because a pair may be split between two text tokens.
  int HighNibble = -1;
};

// One entry for each \field group still open, innermost last. Link is worked out when the
// instruction group closes, in time for the result group after it.
struct TField {
  QString Instruction;
  QString Link;
};


// The target of a HYPERLINK field instruction ("#name" for \l "name"), empty
// for every other field.
QString HyperlinkTarget(const QString& AInstruction) {
  // Splits the instruction at spaces, with quotes keeping spaces inside a part. A closing quote
  // ends a part even when it is empty, so an empty argument still takes its place after a switch.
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
  // A last part counts even when its closing quote never came.
  if (inPart || quoted) parts << part;
  if (parts.isEmpty() || parts.front().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0) return {};
  QString url, name;
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QString& p = parts.at(i);
    // \l takes the next part as the name inside the target. \o and \t also have an argument, which
    // is stepped over so that a tooltip or frame name is not taken for the address. The parts
    // HYPERLINK, \l and intro give "#intro".
    if (p.size() == 2 && p.at(0) == u'\\') {
      const QChar option = p.at(1).toLower();
      if (option == u'l' && i + 1 < parts.size()) name = parts.at(++i);
      else if ((option == u'o' || option == u't') && i + 1 < parts.size()) ++i;
    } else if (url.isEmpty()) {
      // The first part that is no switch is the address; later ones are ignored.
      url = p;
    }
  }
  return name.isEmpty() ? url : url + u'#' + name;
}

// A name or link target as written: without control characters (which no
// writer can write back) and surrounding spaces.
QString CleanName(QString AText) {
  AText.removeIf([](QChar c) { return c.unicode() < 0x20; });
  return AText.trimmed();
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

// Holds the state of a single parse. Nothing is reset between runs, so one object reads one text.
// The options and the document are held by reference and must outlive it.
class RtfParser {
 public:
  RtfParser(const TRtfReadOptions& AOptions, QByteArrayView ARtf, QTextDocument& ADocument)
      : options_(AOptions), document_(ADocument), cursor_(&ADocument), tokenizer_(ARtf) {}

  // Reads to the end; an empty string on success, else the reason.
  QString Run();

 private:
  QString Parse();
  // The reference dies when a group is opened or closed, because the vector may move its elements
  // or drops the last one.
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
  void DestinationWord(TRtfWord AWord);
  void PictureWord(TRtfWord AWord, int AParam);
  void ListWord(TRtfWord AWord, int AParam);
  void CharacterWord(TRtfWord AWord, const TRtfToken& AToken);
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
  void CompleteTable();
  void ApplyColumnWidths();
  void MergeCells();
  void MergeCell(int ARow, int AColumn, int ARows, int AColumns);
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

  // The first entry is a base state below the document's own group. It is never popped, so Top()
  // is valid during the whole parse.
  std::vector<TGroup> groups_;
  int skipAfterUnicode_ = 0;
  int documentCodePage_ = 1252;

  std::map<int, TFont> fonts_;
  int fontBeingDefined_ = 0;
  QString fontName_;  // the name being read, up to its ';'
  // An entry without a value is the automatic colour: it keeps its index but sets nothing on the
  // text.
  std::vector<std::optional<QColor>> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorGiven_ = false;
  std::vector<TListDef> listDefs_;
  std::map<int, int> listOverrides_;  // \ls -> \listid
  // True while an override has been begun but not yet stored; it is stored when the next one
  // begins or the table ends.
  bool overrideOpen_ = false;
  int overrideLs_ = 0, overrideListId_ = 0;
  QString levelText_;
  TPicture picture_;
  int pictureCount_ = 0;
  QSize pictureSize_;
  bool placeholderAdded_ = false;
  std::vector<TField> fields_;
  QString bookmarkName_;
  // Waits for the end of the paragraph, whose block format then carries it. Further bookmarks met
  // before that are dropped.
  QString pendingBookmark_;

  // Bytes not decoded yet. They belong to the top group, whose font decides the code page, so they
  // are flushed before a token that could change either.
  QByteArray pendingBytes_;
  // Decoded characters that all share pendingProps_; joining them saves an insertion for each
  // small token.
  QString pendingText_;
  TCharProps pendingProps_;
  // At most one of this and pendingText_ holds text, since AppendText empties one before it fills
  // the other. That keeps hidden and visible text in their order.
  QString hiddenText_;
  // The cache is keyed by the properties alone, while fonts and colours are looked up when the
  // format is built. It therefore counts on both tables being read before the text.
  bool formatCached_ = false;
  TCharProps cachedProps_;
  QTextCharFormat cachedFormat_;
  bool pendingBreak_ = false;  // a paragraph ended; its successor is made when content comes

  // The table being filled, owned by the document; null outside a table.
  QTextTable* table_ = nullptr;
  // The cell being filled, or the next one to fill while inCell_ is false. The table need not have
  // that row or column yet; EnsureCell adds it.
  int row_ = 0, column_ = 0;
  bool inCell_ = false;
  // Right cell edges in twips, measured from the row's start. Those of the first row are kept
  // apart because a later \trowd overwrites the current ones.
  std::vector<int> rowCellX_, firstRowCellX_;
  int cellMerge_ = 0;                            // the merge flags of the cell being defined
  std::vector<int> rowMerges_;                   // per cell of the row being defined
  std::vector<std::vector<int>> tableMerges_;    // per row of the table
  bool rowAutoFit_ = false, firstRowAutoFit_ = false;
  // Qt deletes a list that loses its last paragraph: the maps only watch them.
  std::map<std::pair<int, int>, QPointer<QTextList>> lists_;     // (\ls, \ilvl)
  std::map<std::pair<int, int>, QPointer<QTextList>> oldLists_;  // (level, style) of the running \pn list
};

QString RtfParser::Run() {
  // One edit block for the whole document: the layout (when the document
  // has one) and the cursors' positions are brought up to date once, at the
  // end, instead of after every insertion.
  cursor_.beginEditBlock();
  // Parse has many early returns; calling it from here closes the edit block on all of them.
  const QString error = Parse();
  cursor_.endEditBlock();
  return error;
}

QString RtfParser::Parse() {
  // The base entry must exist before the first token, since opening a group copies the top one.
  groups_.emplace_back();
  for (;;) {
    const TRtfToken token = tokenizer_.Next();
    // Text and hex tokens collect in one buffer, so that a double-byte character written as two
    // \'xx escapes is decoded as a whole. Any other token may change the group, the font or the
    // cursor, so the bytes before it are decoded first, under the state they were written in.
    if (token.Kind != TRtfTokenKind::Text && token.Kind != TRtfTokenKind::Hex) FlushBytes();
    switch (token.Kind) {
      case TRtfTokenKind::End:
        // A binary block that claims more than the limit and also runs past the end is reported as
        // too large rather than as a cut-off file.
        if (tokenizer_.BinaryCutOff() && token.Param > RtfReader::kMaxPictureBytes)
          return QStringLiteral("The RTF text holds a binary block larger than the limit of 64 MB.");
        // The document's group never closed: the text is cut short, and a
        // page made of its first part would pass for the whole.
        return QStringLiteral("The RTF text ends before its last group is closed: the file is cut short.");
      case TRtfTokenKind::GroupStart:
        // The base entry makes the size one more than the depth. With a limit of 1000, the 1000th
        // open group is met at size 1000 and passes; the next one is refused.
        if (int(groups_.size()) > RtfReader::kMaxGroupDepth)
          return QStringLiteral("The RTF text nests groups deeper than the limit of 1000 levels.");
        StartGroup();
        break;
      case TRtfTokenKind::GroupEnd:
        EndGroup();
        // What follows the closing brace of the document is not read.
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
        // Binary data outside a picture is dropped.
        if (Top().Dest == TDest::Picture) PictureBytes(token.Data, false);
        break;
    }
    // Helpers such as PictureBytes return nothing and leave their message in error_, which is
    // looked at after the token is handled.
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
  // The group is taken off the stack before its destination is completed, so that Top() is then
  // the surrounding group: a picture takes its link and hidden state from there, and an old list
  // style is written there.
  const TGroup ended = std::move(groups_.back());
  groups_.pop_back();
  if (ended.OwnsDest) CompleteDestination(ended);
  // This comes after the completion above, which still needs the field to store its link.
  if (ended.OwnsField && !fields_.empty()) fields_.pop_back();
}

void RtfParser::CompleteDestination(const TGroup& AEnded) {
  switch (AEnded.Dest) {
    case TDest::Picture:
      InsertPicture();
      break;
    case TDest::FieldInstruction:
      // The link is ready as soon as the instruction closes; a result group that came before it
      // would find none.
      if (!fields_.empty()) fields_.back().Link = CleanName(HyperlinkTarget(fields_.back().Instruction));
      break;
    case TDest::Bookmark:
      if (pendingBookmark_.isEmpty()) pendingBookmark_ = CleanName(bookmarkName_);
      bookmarkName_.clear();
      break;
    case TDest::LevelText:
      if (!listDefs_.empty() && listDefs_.back().LevelCount > 0)
        listDefs_.back().Levels[listDefs_.back().LevelCount - 1].Text = levelText_;
      levelText_.clear();
      break;
    case TDest::OldList:
      // Without this copy the list style would be lost with the \pn group, although it describes
      // the paragraph around it.
      Top().Para.OldListLevel = AEnded.Para.OldListLevel;
      Top().Para.OldListStyle = AEnded.Para.OldListStyle;
      break;
    case TDest::FontTable:
      // A last font name without its semicolon is still waiting in fontName_ and is taken here; a
      // name already complete is left alone.
      if (fonts_[fontBeingDefined_].Name.isEmpty()) fonts_[fontBeingDefined_].Name = CleanName(fontName_);
      fontName_.clear();
      break;
    case TDest::ListOverrideTable:
      // The last override has no successor to store it, so the table's end does.
      if (overrideOpen_) listOverrides_[overrideLs_] = overrideListId_;
      overrideOpen_ = false;
      break;
    default:
      break;
  }
}

void RtfParser::ControlWord(const TRtfToken& AToken) {
  TGroup& group = Top();
  // Read and cleared at once, so the star concerns just this word.
  const bool star = group.StarPending;
  group.StarPending = false;
  const std::optional<TRtfWord> found = RtfKeyword(AToken.Word);
  if (!found) {
    if (star) {
      group.Dest = TDest::Skip;
    } else if (!Skipping() && group.Dest == TDest::FieldInstruction && AToken.Word.size() == 1) {
      // a field switch such as \l written without doubling its backslash
      fields_.back().Instruction += u'\\' + QString::fromLatin1(AToken.Word) + u' ';
    }
    return;
  }
  const TRtfWord word = *found;
  // Destinations act with or without a star, and do not count as replacement characters.
  if (IsRtfDestination(word)) {
    DestinationWord(word);
    return;
  }
  if (star) {
    group.Dest = TDest::Skip;
    return;
  }
  if (word != TRtfWord::Unicode && Skipping()) return;
  const int param = AToken.Param;
  switch (group.Dest) {
    case TDest::FontTable:
      // \f begins the entry that the charset, code page and name after it belong to.
      if (word == TRtfWord::Font) {
        // Past the limit the entry being defined is the last one kept.
        if (fonts_.size() < kMaxTableEntries || fonts_.count(param)) fontBeingDefined_ = param;
        // The lookup alone creates the entry, so a font counts towards the limit even before it
        // has a name.
        fonts_[fontBeingDefined_];
        fontName_.clear();
      } else if (word == TRtfWord::Charset) {
        fonts_[fontBeingDefined_].CodePage = RtfCharsetCodePage(param);
      } else if (word == TRtfWord::CodePage) {
        fonts_[fontBeingDefined_].CodePage = param;
      } else if (word == TRtfWord::Unicode) {
        CharacterWord(word, AToken);
      }
      return;
    case TDest::ColorTable:
      if (word == TRtfWord::Red) red_ = std::clamp(param, 0, 255);
      else if (word == TRtfWord::Green) green_ = std::clamp(param, 0, 255);
      else if (word == TRtfWord::Blue) blue_ = std::clamp(param, 0, 255);
      else return;
      // Marks the entry as a real colour even when all its parts are 0; otherwise black could not
      // be told from the automatic colour.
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
      // The range test holds only while the character words stand together in TRtfWord, from Line
      // to ZeroWidthNonJoiner.
      if (word == TRtfWord::Unicode || (word >= TRtfWord::Line && word <= TRtfWord::ZeroWidthNonJoiner))
        CharacterWord(word, AToken);
  }
}

void RtfParser::DestinationWord(TRtfWord AWord) {
  TGroup& group = Top();
  // Making the group the owner is what lets EndGroup complete the destination. A group to be
  // skipped needs no owner, as nothing is completed for it.
  auto start = [&](TDest ADest) {
    group.Dest = ADest;
    group.OwnsDest = true;
  };
  switch (AWord) {
    case TRtfWord::FontTable: start(TDest::FontTable); break;
    case TRtfWord::ColorTable: start(TDest::ColorTable); break;
    case TRtfWord::Picture:
      start(TDest::Picture);
      // Sizes, kind and bytes of an earlier picture must not carry over.
      picture_ = {};
      break;
    case TRtfWord::FieldInstruction:
      // Instruction text is appended to the innermost field, so outside a field the group is
      // skipped.
      if (fields_.empty()) {
        group.Dest = TDest::Skip;
      } else {
        start(TDest::FieldInstruction);
      }
      break;
    case TRtfWord::FieldResult:
      // The link becomes a character property, so groups nested in the result inherit it. A field
      // without a link of its own leaves that of the field around it in force.
      if (!fields_.empty() && !fields_.back().Link.isEmpty()) group.Char.Link = fields_.back().Link;
      break;
    // EndGroup pops one field per group, so a group may push only one.
    case TRtfWord::Field:
      // A repeated \field in one group starts that group's field again.
      if (group.OwnsField) fields_.back() = {};
      else fields_.emplace_back();
      group.OwnsField = true;
      break;
    case TRtfWord::BookmarkStart:
      start(TDest::Bookmark);
      bookmarkName_.clear();
      break;
    case TRtfWord::ListTable: start(TDest::ListTable); break;
    case TRtfWord::ListOverrideTable: start(TDest::ListOverrideTable); break;
    case TRtfWord::LevelText:
      // Marker text counts in the list table only; elsewhere, as in an override, it is skipped.
      // The argument is worked out before start() changes the destination.
      start(group.Dest == TDest::ListTable ? TDest::LevelText : TDest::Skip);
      levelText_.clear();
      break;
    case TRtfWord::OldList: start(TDest::OldList); break;
    case TRtfWord::SkipDest: group.Dest = TDest::Skip; break;
    default: break;  // a group whose content is document text
  }
}

void RtfParser::PictureWord(TRtfWord AWord, int AParam) {
  switch (AWord) {
    case TRtfWord::PictureWidth: picture_.Width = AParam; break;
    case TRtfWord::PictureHeight: picture_.Height = AParam; break;
    case TRtfWord::PictureGoalWidth: picture_.GoalWidth = AParam; break;
    case TRtfWord::PictureGoalHeight: picture_.GoalHeight = AParam; break;
    case TRtfWord::PictureScaleX: picture_.ScaleX = AParam; break;
    case TRtfWord::PictureScaleY: picture_.ScaleY = AParam; break;
    case TRtfWord::PngBlip: picture_.Kind = TPicture::TKind::Png; break;
    case TRtfWord::JpegBlip: picture_.Kind = TPicture::TKind::Jpeg; break;
    case TRtfWord::OtherPicture: picture_.Kind = TPicture::TKind::Other; break;
    default: break;
  }
}

void RtfParser::ListWord(TRtfWord AWord, int AParam) {
  if (Top().Dest == TDest::ListOverrideTable) {
    if (AWord == TRtfWord::ListOverrideDef) {
      // \listoverride begins a new entry, so the one before it is complete now. Its \listid and
      // \ls may have come in either order.
      if (overrideOpen_ && listOverrides_.size() < kMaxTableEntries) listOverrides_[overrideLs_] = overrideListId_;
      overrideOpen_ = true;
      overrideLs_ = overrideListId_ = 0;
    } else if (AWord == TRtfWord::ListId) {
      overrideListId_ = AParam;
    } else if (AWord == TRtfWord::ListOverride) {
      overrideLs_ = AParam;
    }
    return;
  }
  if (AWord == TRtfWord::List) {
    if (listDefs_.size() < kMaxTableEntries) listDefs_.emplace_back();
  } else if (listDefs_.empty()) {
    return;
  } else if (AWord == TRtfWord::ListId) {
    listDefs_.back().Id = AParam;
  } else if (AWord == TRtfWord::ListLevelDef) {
    // The count stops at nine, so the words of a tenth level overwrite the ninth instead of
    // running past the array.
    listDefs_.back().LevelCount = std::min(listDefs_.back().LevelCount + 1, kRtfListLevels);
  } else if (AWord == TRtfWord::LevelNumberFormat && listDefs_.back().LevelCount > 0) {
    listDefs_.back().Levels[listDefs_.back().LevelCount - 1].NumberFormat = AParam;
  }
}

void RtfParser::CharacterWord(TRtfWord AWord, const TRtfToken& AToken) {
  TGroup& group = Top();
  TCharProps& chars = group.Char;
  TParaProps& para = group.Para;
  const int param = AToken.Param;
  // A switch is on without a number or with one other than 0: \b and \b1 set bold, \b0 ends it.
  const bool on = !AToken.HasParam || param != 0;
  // Limits distances to 22 inches either way, at 1440 twips to the inch.
  auto twips = [&](int& AField) { AField = std::clamp(param, -31680, 31680); };
  switch (AWord) {
    case TRtfWord::Ansi: documentCodePage_ = 1252; break;
    case TRtfWord::Mac: documentCodePage_ = 10000; break;
    case TRtfWord::Pc: documentCodePage_ = 437; break;
    case TRtfWord::Pca: documentCodePage_ = 850; break;
    case TRtfWord::AnsiCodePage: if (param > 0) documentCodePage_ = param; break;
    case TRtfWord::Font: chars.Font = param; break;
    // The size is in half points, so \fs24 is 12 points; the upper bound is 1638 points.
    case TRtfWord::FontSize: chars.HalfPoints = std::clamp(param, 0, 3276); break;
    case TRtfWord::Bold: chars.Bold = on; break;
    case TRtfWord::Italic: chars.Italic = on; break;
    case TRtfWord::Underline: chars.Underline = on ? TUnderline::Single : TUnderline::None; break;
    case TRtfWord::UnderlineDotted: chars.Underline = on ? TUnderline::Dotted : TUnderline::None; break;
    case TRtfWord::UnderlineDashed: chars.Underline = on ? TUnderline::Dashed : TUnderline::None; break;
    case TRtfWord::UnderlineWave: chars.Underline = on ? TUnderline::Wave : TUnderline::None; break;
    case TRtfWord::UnderlineNone: chars.Underline = TUnderline::None; break;
    case TRtfWord::Strike: chars.Strike = on; break;
    case TRtfWord::Hidden: chars.Hidden = on; break;
    case TRtfWord::ForeColor: chars.Foreground = param; break;
    case TRtfWord::BackColor: chars.Background = param; break;
    // Highlight 0 means none, although index 0 exists in the colour table. Highlight and
    // background share one field, so the later word wins.
    case TRtfWord::Highlight: chars.Background = param == 0 ? -1 : param; break;
    case TRtfWord::Super: chars.Vertical = TVertical::Super; break;
    case TRtfWord::Sub: chars.Vertical = TVertical::Sub; break;
    case TRtfWord::NoSuperSub: chars.Vertical = TVertical::Normal; break;
    // The link is kept because it comes from the field around the text, not from character
    // formatting; a \plain inside a link would otherwise cut it short.
    case TRtfWord::Plain: {
      const QString link = chars.Link;
      chars = TCharProps{};
      chars.Link = link;
      break;
    }
    case TRtfWord::Unicode: {
      if (group.Dest == TDest::Picture) break;
      const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
      Characters(QString(QChar(unit)));
      skipAfterUnicode_ = group.UnicodeSkip;
      break;
    }
    case TRtfWord::UnicodeSkip: group.UnicodeSkip = std::clamp(param, 0, 16); break;
    case TRtfWord::Pard: para = TParaProps{}; break;
    case TRtfWord::Par: ParagraphEnd(); break;
    case TRtfWord::AlignLeft: para.Align = Qt::AlignLeft; break;
    case TRtfWord::AlignCenter: para.Align = Qt::AlignHCenter; break;
    case TRtfWord::AlignRight: para.Align = Qt::AlignRight; break;
    case TRtfWord::AlignJustify: para.Align = Qt::AlignJustify; break;
    case TRtfWord::LeftIndent: twips(para.Left); break;
    case TRtfWord::RightIndent: twips(para.Right); break;
    case TRtfWord::FirstIndent: twips(para.First); break;
    case TRtfWord::SpaceBefore: twips(para.Before); break;
    case TRtfWord::SpaceAfter: twips(para.After); break;
    case TRtfWord::InTable: para.InTable = on; break;
    case TRtfWord::ListOverride: para.ListOverride = param; break;
    // The level is used as an index into TListDef::Levels, so it must stay within 0 to 8.
    case TRtfWord::ListLevel: para.ListLevel = std::clamp(param, 0, kRtfListLevels - 1); break;
    // Starts a fresh row definition. A row without \trowd keeps the definition of the row before
    // it.
    case TRtfWord::RowDefaults:
      rowCellX_.clear();
      rowMerges_.clear();
      cellMerge_ = 0;
      rowAutoFit_ = false;
      break;
    case TRtfWord::AutoFit: rowAutoFit_ = on; break;
    // \cellx closes the definition of one cell, so the merge flags collected before it are stored
    // with it. Edges and flags stay the same length, and the flags are cleared even when a cell
    // past the 64th is dropped.
    case TRtfWord::CellX:
      if (rowCellX_.size() < 64) {
        rowCellX_.push_back(param);
        rowMerges_.push_back(cellMerge_);
      }
      cellMerge_ = 0;
      break;
    case TRtfWord::MergeFirst: cellMerge_ |= kMergeFirst; break;
    case TRtfWord::MergeNext: cellMerge_ |= kMergeNext; break;
    case TRtfWord::MergeDownFirst: cellMerge_ |= kMergeDownFirst; break;
    case TRtfWord::MergeDownNext: cellMerge_ |= kMergeDownNext; break;
    case TRtfWord::Cell: CellEnd(); break;
    case TRtfWord::Row: RowEnd(); break;
    // Nested tables are flattened: their cells are parted by tabs and their rows by line breaks
    // within the outer cell.
    case TRtfWord::NestCell: Characters(QStringLiteral("\t")); break;
    case TRtfWord::NestRow: Characters(QString(QChar::LineSeparator)); break;
    case TRtfWord::Line: Characters(QString(QChar::LineSeparator)); break;
    case TRtfWord::Tab: Characters(QStringLiteral("\t")); break;
    case TRtfWord::EmDash: Characters(QString(QChar(0x2014))); break;
    case TRtfWord::EnDash: Characters(QString(QChar(0x2013))); break;
    case TRtfWord::EmSpace: Characters(QString(QChar(0x2003))); break;
    case TRtfWord::EnSpace: Characters(QString(QChar(0x2002))); break;
    case TRtfWord::Bullet: Characters(QString(QChar(0x2022))); break;
    case TRtfWord::LeftQuote: Characters(QString(QChar(0x2018))); break;
    case TRtfWord::RightQuote: Characters(QString(QChar(0x2019))); break;
    case TRtfWord::LeftDoubleQuote: Characters(QString(QChar(0x201C))); break;
    case TRtfWord::RightDoubleQuote: Characters(QString(QChar(0x201D))); break;
    case TRtfWord::ZeroWidthJoiner: Characters(QString(QChar(0x200D))); break;
    case TRtfWord::ZeroWidthNonJoiner: Characters(QString(QChar(0x200C))); break;
    case TRtfWord::OldLevel:
      para.OldListLevel = std::clamp(param, 1, kRtfListLevels);
      // A level word says nothing about the marker, so a style still at its default becomes
      // decimal, while one chosen earlier stays.
      if (para.OldListStyle == QTextListFormat::ListDisc) para.OldListStyle = QTextListFormat::ListDecimal;
      break;
    case TRtfWord::OldBullet:
      para.OldListLevel = 1;
      para.OldListStyle = QTextListFormat::ListDisc;
      break;
    case TRtfWord::OldBody:
      para.OldListLevel = 1;
      if (para.OldListStyle == QTextListFormat::ListDisc) para.OldListStyle = QTextListFormat::ListDecimal;
      break;
    case TRtfWord::OldDecimal: para.OldListStyle = QTextListFormat::ListDecimal; break;
    case TRtfWord::OldUpperLetter: para.OldListStyle = QTextListFormat::ListUpperAlpha; break;
    case TRtfWord::OldLowerLetter: para.OldListStyle = QTextListFormat::ListLowerAlpha; break;
    case TRtfWord::OldUpperRoman: para.OldListStyle = QTextListFormat::ListUpperRoman; break;
    case TRtfWord::OldLowerRoman: para.OldListStyle = QTextListFormat::ListLowerRoman; break;
    default: break;
  }
}

void RtfParser::ControlSymbol(char ASymbol) {
  // The star is handled before Skipping(), so it does not count as a replacement character.
  if (ASymbol == '*') {
    Top().StarPending = true;
    return;
  }
  if (Skipping()) return;
  switch (ASymbol) {
    case '\\':
    case '{':
    case '}':
      // Escaped characters join the byte buffer and are decoded together with the text after them.
      if (Top().Dest != TDest::Picture) pendingBytes_.append(ASymbol);
      break;
    case '~': Characters(QString(QChar(0x00A0))); break;
    case '-': Characters(QString(QChar(0x00AD))); break;
    case '_': Characters(QString(QChar(0x2011))); break;
    // A backslash before a line end means the same as \par.
    case '\n': ParagraphEnd(); break;
    case '\t': Characters(QStringLiteral("\t")); break;
    default: break;
  }
}

void RtfParser::TextBytes(QByteArrayView ABytes) {
  // Within plain text each byte counts as one replacement character; what is left of the token is
  // ordinary text.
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
  // Binary data is taken as it is; otherwise the picture is hex digits, where line breaks and
  // anything else that is no digit are passed over.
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
        // The digits "4" and "D" give 4 * 16 + 13 = 77, the byte 0x4D.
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
    // The colour parts arrive as control words, so the semicolon is the one character that matters
    // here. Colours past the limit are not stored, and text that refers to them gets no colour.
    if (c != ';' || colors_.size() >= kMaxTableEntries) continue;
    // The table ";\red255\green0\blue0;" gives an automatic colour at index 0 and red at index 1.
    colors_.push_back(colorGiven_ ? std::optional<QColor>(QColor(red_, green_, blue_)) : std::nullopt);
    red_ = green_ = blue_ = 0;
    colorGiven_ = false;
  }
}

int RtfParser::CodePage() {
  const TGroup& group = Top();
  // A font name is decoded with the charset of the font being defined, other text with that of its
  // current font. A font that is unknown or has no code page falls back on the document's.
  const int font = group.Dest == TDest::FontTable ? fontBeingDefined_ : group.Char.Font;
  const auto found = fonts_.find(font);
  if (found != fonts_.end() && found->second.CodePage != 0) return found->second.CodePage;
  return documentCodePage_;
}

// Decodes with the state of the top group, so it must run before that group or its font changes.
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
      // The name may arrive in pieces, so the semicolon is looked for in what has been collected,
      // and text after it is dropped.
      const qsizetype end = fontName_.indexOf(u';');
      if (end >= 0) {
        fonts_[fontBeingDefined_].Name = CleanName(fontName_.first(end));
        fontName_.clear();
      }
      break;
    }
    // This destination is started only inside a field, so there is an entry to append to.
    case TDest::FieldInstruction: fields_.back().Instruction += AText; break;
    case TDest::Bookmark: bookmarkName_ += AText; break;
    case TDest::LevelText: levelText_ += AText; break;
    default: break;
  }
}

void RtfParser::AppendText(const QString& AText) {
  const TCharProps& props = Top().Char;
  if (props.Hidden) {
    // Without a callback hidden text is dropped and leaves no trace in the document.
    if (!options_.OnHiddenText) return;
    // Visible text goes in first, so the callback later gets the cursor at the place where the
    // hidden text stood.
    FlushText();
    hiddenText_ += AText;
    return;
  }
  if (!hiddenText_.isEmpty()) EmitHidden();
  // A change of properties closes the run. Equal properties continue it, even across group
  // borders.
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
  // Text made up of nothing but removed characters must not open a paragraph or a table cell, so
  // the check is repeated after the removal.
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
  // The callback gets the parser's own cursor, and what follows goes in wherever it leaves that
  // cursor.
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
    // The empty formats keep the new paragraph from taking over the alignment, margins or list of
    // the one before.
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    pendingBreak_ = false;
  }
}

// The new paragraph is not made here but when content or another \par comes, so a final \par
// leaves no empty paragraph behind. For "a\par\par b" the second \par makes the empty paragraph
// and "b" makes the third.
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
  // \cell opens its cell even when it is empty, and starts the table if there is none yet.
  EnsureCell();
  // \cell ends a paragraph itself, so after "a\par\cell" the cell holds "a" and an empty
  // paragraph.
  if (pendingBreak_) {
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    pendingBreak_ = false;
  }
  ApplyParagraphFormat();
  // Only the position moves on. The next cell is entered when content or its \cell comes, so the
  // last cell of a row does not add a column.
  ++column_;
  inCell_ = false;
}

void RtfParser::RowEnd() {
  FlushText();
  EmitHidden();
  if (!table_) return;
  // The entry's index must match row_, so a row without merge flags is added too. Rows past the
  // 4096th are not merged.
  if (tableMerges_.size() < 4096) tableMerges_.push_back(rowMerges_);
  if (row_ == 0) {
    // Column widths come from the first row, and must be saved before a later \trowd replaces the
    // edges.
    firstRowCellX_ = rowCellX_;
    firstRowAutoFit_ = rowAutoFit_;
  }
  ++row_;
  column_ = 0;
  inCell_ = false;
  // The next content starts in a new cell, which already has its first paragraph.
  pendingBreak_ = false;
}

void RtfParser::EnsureCell() {
  if (!table_) {
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    // The column count comes from the edges defined so far; without any, the table starts with one
    // column and grows.
    const int columns = std::max(1, int(rowCellX_.size()));
    table_ = cursor_.insertTable(1, columns, format);
    row_ = column_ = 0;
    // insertTable leaves the cursor in the first cell, so no move is needed.
    inCell_ = true;
    pendingBreak_ = false;
    return;
  }
  if (inCell_) return;
  // Rows are added as they are reached, and columns when a row has more cells than those before
  // it.
  if (row_ >= table_->rows()) table_->appendRows(row_ - table_->rows() + 1);
  if (column_ >= table_->columns()) table_->appendColumns(column_ - table_->columns() + 1);
  cursor_ = table_->cellAt(row_, column_).firstCursorPosition();
  inCell_ = true;
  pendingBreak_ = false;
}

void RtfParser::EndTable() {
  // The table is completed first because merging changes its length, and the end position below
  // must be that of the finished table.
  CompleteTable();
  // One past the last position of the table is the paragraph that follows it.
  cursor_.setPosition(table_->lastPosition() + 1);
  table_ = nullptr;
  inCell_ = false;
  pendingBreak_ = false;
}

void RtfParser::CompleteTable() {
  // Widths are set first, while the table is still a plain grid; the merge flags are then dropped
  // so that the next table starts without them.
  ApplyColumnWidths();
  MergeCells();
  tableMerges_.clear();
}

// Cells marked as the first of a merged cell take in the cells marked as
// following them to the right and below.
void RtfParser::MergeCells() {
  // Rows may define fewer cells than the table has columns; a missing cell counts as unmarked.
  auto flags = [&](int ARow, int AColumn) {
    if (ARow >= int(tableMerges_.size()) || AColumn >= int(tableMerges_[ARow].size())) return 0;
    return tableMerges_[ARow][AColumn];
  };
  const int rows = std::min(table_->rows(), int(tableMerges_.size()));
  const int columns = table_->columns();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int first = flags(r, c);
      if (!(first & (kMergeFirst | kMergeDownFirst))) continue;
      // With the flags first, next, next, none in a row, span grows to 3 and stops at the unmarked
      // cell. Going down works the same way in the first column of the area.
      int span = 1, down = 1;
      if (first & kMergeFirst)
        while (c + span < columns && (flags(r, c + span) & kMergeNext)) ++span;
      if (first & kMergeDownFirst)
        while (r + down < rows && (flags(r + down, c) & kMergeDownNext)) ++down;
      const QTextTableCell cell = table_->cellAt(r, c);
      // Only a cell that is still its own and spans only cells that are too.
      bool free = cell.row() == r && cell.column() == c && cell.rowSpan() == 1 && cell.columnSpan() == 1;
      for (int y = r; free && y < r + down; ++y)
        for (int x = c; free && x < c + span; ++x) {
          const QTextTableCell other = table_->cellAt(y, x);
          free = other.rowSpan() == 1 && other.columnSpan() == 1;
        }
      if (free && (span > 1 || down > 1)) MergeCell(r, c, down, span);
    }
  }
}

// Qt gives an empty last paragraph of the first cell the format of the
// paragraph of the (empty) cells it takes in; the format it had is put back.
void RtfParser::MergeCell(int ARow, int AColumn, int ARows, int AColumns) {
  const QTextBlock last = table_->cellAt(ARow, AColumn).lastCursorPosition().block();
  // The copy includes the object index that ties the paragraph to its list.
  QTextBlockFormat format = last.blockFormat();
  // The merge deletes a list whose last paragraph it takes away.
  const QPointer<QTextList> list = last.textList();
  table_->mergeCells(ARow, AColumn, ARows, AColumns);
  // The list is gone, so the saved format must not refer to it any more.
  if (!list) format.setObjectIndex(-1);
  QTextCursor merged = table_->cellAt(ARow, AColumn).lastCursorPosition();
  if (merged.blockFormat() == format) return;
  merged.setBlockFormat(format);
  // Setting the format need not restore the membership, so the paragraph is added again if it is
  // missing from its list.
  if (list && merged.block().textList() != list) list->add(merged.block());
}

// The cell edges of the first row give the column widths, unless the row
// fits its columns to their content.
void RtfParser::ApplyColumnWidths() {
  // A table may end before its first \row; the edges then still stand in the current row
  // definition.
  const bool firstRowDone = row_ > 0;
  const std::vector<int>& edges = firstRowDone ? firstRowCellX_ : rowCellX_;
  // The widths are set only when there is an edge for each column; otherwise the table keeps its
  // own layout.
  if ((firstRowDone ? firstRowAutoFit_ : rowAutoFit_) || int(edges.size()) != table_->columns()) return;
  QList<QTextLength> widths;
  qint64 left = 0;
  for (const int edge : edges) {
    // Edges are absolute, so a width is the distance to the edge before: 1440 and 4320 give 1440
    // and 2880 twips, or 96 and 192 pixels. Edges that do not increase give one pixel, and 64 bits
    // keep the difference from overflowing.
    const qint64 twips = std::clamp<qint64>(edge - left, qint64(kRtfTwipsPerPixel), kMaxColumnTwips);
    widths << QTextLength(QTextLength::FixedLength, twips / kRtfTwipsPerPixel);
    left = edge;
  }
  QTextTableFormat format = table_->format();
  format.setColumnWidthConstraints(widths);
  table_->setFormat(format);
}

void RtfParser::ApplyParagraphFormat() {
  const TParaProps& props = Top().Para;
  // Starts empty, and default values are left unset, so the paragraph carries only what the input
  // asked for. A space of 240 twips becomes 16 pixels.
  QTextBlockFormat format;
  if (props.Align != Qt::AlignLeft) format.setAlignment(props.Align);
  if (props.Before != 0) format.setTopMargin(props.Before / kRtfTwipsPerPixel);
  if (props.After != 0) format.setBottomMargin(props.After / kRtfTwipsPerPixel);
  if (props.Right != 0) format.setRightMargin(props.Right / kRtfTwipsPerPixel);
  const bool inList = props.ListOverride > 0 || props.OldListLevel > 0;
  if (!inList) {  // a list paragraph takes its indent from the list
    if (props.Left != 0) format.setLeftMargin(props.Left / kRtfTwipsPerPixel);
    if (props.First != 0) format.setTextIndent(props.First / kRtfTwipsPerPixel);
  }
  if (!pendingBookmark_.isEmpty()) {
    // The bookmark is stored on the paragraph in which it was met, then cleared so that the next
    // paragraph does not get it too.
    format.setProperty(kCheckpointProperty, pendingBookmark_);
    pendingBookmark_.clear();
  }
  // Replaces the whole block format, list membership included, so joining the list has to come
  // after it.
  cursor_.setBlockFormat(format);
  AddToList(props);
}

// Makes the cursor's paragraph an item of its list: the one its \\ls and
// \\ilvl (or its old-style \\pn level and style) name, made when first used.
void RtfParser::AddToList(const TParaProps& AProps) {
  if (AProps.ListOverride > 0) {
    // The key stays valid across other paragraphs, so items further on continue the same list and
    // its numbering. The pointer is null on first use and after Qt has deleted the list.
    QPointer<QTextList>& list = lists_[{AProps.ListOverride, AProps.ListLevel}];
    if (list) {
      list->add(cursor_.block());
    } else {
      const auto listId = listOverrides_.find(AProps.ListOverride);
      const TListDef* def = nullptr;
      // The search runs to the end, so of several definitions with one id the last is used. An
      // override without a definition gives a plain bullet.
      for (const TListDef& candidate : listDefs_)
        if (listId != listOverrides_.end() && candidate.Id == listId->second) def = &candidate;
      const QTextListFormat::Style style =
          def ? RtfListStyle(def->Levels[AProps.ListLevel].NumberFormat, def->Levels[AProps.ListLevel].Text)
              : QTextListFormat::ListDisc;
      // \ilvl counts from 0 and Qt's indent from 1.
      list = MakeList(style, AProps.ListLevel + 1);
    }
    return;
  }
  if (AProps.OldListLevel > 0) {
    QPointer<QTextList>& list = oldLists_[{AProps.OldListLevel, int(AProps.OldListStyle)}];
    if (list) list->add(cursor_.block());
    else list = MakeList(AProps.OldListStyle, AProps.OldListLevel);
    return;
  }
  // Forgetting the lists makes the next \pn paragraph start a new one with fresh numbering.
  // Paragraphs with \ls return earlier and do not end them.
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
  // A hidden picture is dropped and is not passed to the callback, which takes text.
  if (Top().Char.Hidden) return;
  BeginContent();
  QSize natural;
  QString name = ImageResource();
  if (name.isEmpty()) {
    name = QStringLiteral("rtf-placeholder.png");
    // All placeholders share one resource, added when the first is needed.
    if (!placeholderAdded_) document_.addResource(QTextDocument::ImageResource, QUrl(name), PlaceholderImage());
    placeholderAdded_ = true;
    natural = QSize(32, 32);
  } else {
    natural = pictureSize_;
  }
  // The goal size wins over the pixel size: 1440 twips at 50 percent give 96 * 0.5 = 48 pixels. A
  // scale of 0 or less counts as 100, and the result stays between 1 and 20000 pixels.
  auto extent = [](int AGoal, int AScale, int ANatural) {
    const double scale = (AScale > 0 ? AScale : 100) / 100.0;
    const double size = AGoal > 0 ? AGoal / kRtfTwipsPerPixel * scale : ANatural * scale;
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
  // Releases the picture's bytes; the document keeps its own resource.
  picture_ = {};
}

// Adds the picture as an image resource and notes its pixel size; its name, or empty when it is not
// a PNG or JPEG picture that decodes within the size limit.
QString RtfParser::ImageResource() {
  if (picture_.Kind != TPicture::TKind::Png && picture_.Kind != TPicture::TKind::Jpeg) return {};
  QBuffer buffer(&picture_.Bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The size is asked for before decoding, so an image with too many pixels is refused without
  // taking the memory for them.
  const QSize size = reader.size();
  // The product is formed in 64 bits, as two large int sides could overflow.
  if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels) return {};
  // The whole picture is decoded just to learn whether it can be shown; the result is thrown away.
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
  // An unknown font or one without a name leaves the family unset, so the document's font applies.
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
  // An index outside the table and the automatic colour both give no value, which leaves the
  // colour unset.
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
  // When the last row is complete its cells have their formats already, and the cursor still
  // stands in one of them; formatting again would overwrite it.
  if (table_ && !inCell_) {
    CompleteTable();
    return;
  }
  if (!pendingBreak_) ApplyParagraphFormat();
  if (table_) CompleteTable();
}

}  // namespace

RtfReader::RtfReader(TRtfReadOptions AOptions) : options_(std::move(AOptions)) {}

// Replaces the document's content, which is lost even when the read fails. AError is written on
// failure only and may be null.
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
  // Besides refusing other formats, this makes the first token open a group, which Parse relies on
  // when it takes an empty stack above the base entry for the end.
  if (!ARtf.sliced(start).startsWith("{\\rtf")) return fail(QStringLiteral("The text is not in RTF format."));

  const bool undo = ADocument.isUndoRedoEnabled();
  // The insertions are not recorded for undo. The former setting is put back before the error is
  // looked at, so a failed read restores it as well.
  ADocument.setUndoRedoEnabled(false);
  QString error;
  {
    // The inner block ends the parser, and with it its cursor, before the document is changed
    // again below.
    RtfParser parser(options_, ARtf.sliced(start), ADocument);
    error = parser.Run();
  }
  ADocument.setUndoRedoEnabled(undo);
  if (!error.isEmpty()) return fail(error);
  return true;
}

}  // namespace qlx
