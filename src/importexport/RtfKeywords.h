#pragma once

#include <QByteArrayView>

#include <optional>

namespace qlx {

// The control words the RTF reader acts on; several words can share one
// meaning (\page and \sect end a paragraph like \par).
enum class TRtfWord {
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
  RowDefaults, AutoFit, CellX, MergeFirst, MergeNext, MergeDownFirst, MergeDownNext, Cell, Row,
  NestCell, NestRow,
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

// The meaning of a control word; none for words the reader ignores.
std::optional<TRtfWord> RtfKeyword(QByteArrayView AWord);

// True for the words that say what the text of their group is for.
inline bool IsRtfDestination(TRtfWord AWord) { return AWord <= TRtfWord::KeepDest; }

}  // namespace qlx
