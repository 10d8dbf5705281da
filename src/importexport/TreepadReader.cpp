/*
 * Parses a line-based outline into one note with a flat list of nodes, each carrying its level.
 * ReadFile loads the bytes under a size cap and hands them to Read, whose parser checks the header
 * line and then calls ReadNode until the lines run out. FLines is the shared cursor, so the order
 * of the Next calls is the file format itself.
 */
#include "importexport/TreepadReader.h"

#include <QFileInfo>

#include "importexport/EImportError.h"
#include "importexport/ImportFileBytes.h"
#include "importexport/TextDecoding.h"

namespace qlx {

namespace {

constexpr qint64 kMaxTreepadFile = 256LL * 1024 * 1024;
constexpr QByteArrayView kNodeLine = "<node>";
constexpr QByteArrayView kEndNodeLine = "<end node> 5P9i0s8y19Z";

// A header line as its key test sees it: trimmed of control characters and
// blanks at both ends, A-Z lower-cased.
QByteArray HeaderKeyText(QByteArrayView ALine) {
  while (!ALine.isEmpty() && static_cast<unsigned char>(ALine.front()) <= 32) ALine = ALine.sliced(1);
  while (!ALine.isEmpty() && static_cast<unsigned char>(ALine.back()) <= 32) ALine.chop(1);
  // Copied before lower-casing, because the view points into the caller's bytes.
  QByteArray text = ALine.toByteArray();
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

bool IsNodeLine(QByteArrayView ALine) {
  while (!ALine.isEmpty() && (ALine.back() == ' ' || ALine.back() == '\t')) ALine.chop(1);
  // After trailing blanks and tabs are cut the match is exact: "<node> " passes, while "<Node>" or
  // an indented one is skipped by ReadNode like a tag line.
  return ALine == kNodeLine;
}

// The first line names the format, as "<Treepad version 2.7>".
bool IsTreepadHeader(QByteArrayView ALine) {
  if (ALine.startsWith("\xEF\xBB\xBF")) ALine = ALine.sliced(3);
  return HeaderKeyText(ALine).contains("treepad");
}

class TTreepadParser {
 public:
  // The encoding is settled once for the whole input: a single invalid sequence anywhere makes
  // every caption and text article Windows-1252.
  TTreepadParser(QByteArrayView ABytes) : FLines(ABytes), FUtf8(IsValidUtf8(ABytes)) {}

  TImportNote Parse(const QString& ANoteCaption) {
    TImportNote note;
    note.Caption = ANoteCaption;
    if (!IsTreepadHeader(FLines.Next()))
      throw EImportError(QStringLiteral("\"%1\" is not a TreePad file: its first line does not name the format.")
                             .arg(ANoteCaption));
    TImportNode node;
    while (ReadNode(node)) note.Nodes.push_back(std::move(node));
    if (note.Nodes.empty())
      throw EImportError(QStringLiteral("The TreePad file \"%1\" holds no node.").arg(ANoteCaption));
    return note;
  }

 private:
  QString Decode(QByteArrayView ABytes) const {
    return FUtf8 ? QString::fromUtf8(ABytes) : DecodeWindows1252(ABytes);
  }

  // Tag lines up to "<node>", then caption, level and article. False at
  // the end of the file before a "<node>" line: a trailing fragment is no
  // node.
  bool ReadNode(TImportNode& ANode) {
    // Parse passes the same object again after moving from it, so it has to be reset here.
    ANode = TImportNode();
    bool isRtf = false;
    for (;;) {
      if (FLines.AtEnd()) return false;
      const QByteArrayView line = FLines.Next();
      if (IsNodeLine(line)) break;
      const QByteArray key = HeaderKeyText(line);
      // The last "dt=" line before "<node>" wins. "DT=RTF" arrives as "dt=rtf" and matches; any
      // other value, or no such line, leaves the article as text.
      if (key.startsWith("dt=")) isRtf = key.mid(3) == "rtf";
    }
    ANode.Caption = Decode(FLines.Next());
    bool isNumber = false;
    const int level = QString::fromLatin1(FLines.Next()).toInt(&isNumber);
    // A level that is missing, negative or no number becomes 0: "3" gives 3, "-2" and "x" give 0.
    ANode.Level = isNumber && level > 0 ? level : 0;
    QList<QByteArrayView> article;
    // An article that runs to the end of the file without its end line still counts as a node.
    while (!FLines.AtEnd()) {
      const QByteArrayView line = FLines.Next();
      if (line == kEndNodeLine) break;
      article.append(line);
    }
    if (isRtf) {
      ANode.PageKind = TImportPageKind::Rtf;
      // RTF names its character set in its own control words, so these bytes must not pass through
      // Decode.
      ANode.Rtf = Joined(article, "\r\n");
    } else {
      ANode.Text = Decode(Joined(article, "\n"));
    }
    return true;
  }

  static QByteArray Joined(const QList<QByteArrayView>& ALines, QByteArrayView ASeparator) {
    QByteArray joined;
    for (qsizetype i = 0; i < ALines.size(); ++i) {
      // Separators go between lines only: "a", "" and "b" give "a\n\nb", and an empty list gives
      // no bytes.
      if (i > 0) joined.append(ASeparator);
      joined.append(ALines[i]);
    }
    return joined;
  }

  TByteLines FLines;
  bool FUtf8;
};

}  // namespace

TImportNote TreepadReader::Read(QByteArrayView ABytes, const QString& ANoteCaption) {
  return TTreepadParser(ABytes).Parse(ANoteCaption);
}

TImportNote TreepadReader::ReadFile(const QString& APath) {
  // The loaded bytes are a temporary that lives until Read returns, which suffices because the
  // note holds its own copies.
  return Read(ReadImportFile(APath, kMaxTreepadFile), QFileInfo(APath).fileName());
}

}  // namespace qlx
