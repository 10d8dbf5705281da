/*
 * Turns the bytes of a KeyNote file into a TImportFile. TextForm first brings a compressed or
 * plain file to one text, then TKeynoteParser walks it line by line: marker lines switch the
 * current block, key lines fill the note, node or tag of that block, and lines after a data marker
 * are gathered until the next marker, when EndData stores them. Notes of the 3.x form must come
 * before the folders that place them, as their pages are copied when a node names them. Mirrors
 * are resolved last, when every node is known.
 */
#include "importexport/KeynoteReader.h"

#include <QFileInfo>
#include <zlib.h>

#include "importexport/EImportError.h"
#include "importexport/ImportFileBytes.h"
#include "importexport/TextDecoding.h"

namespace qlx {

namespace {

constexpr qint64 kMaxKeynoteFile = 512LL * 1024 * 1024;
constexpr qsizetype kMaxInflated = 1024LL * 1024 * 1024;
constexpr QByteArrayView kTextSignature = "#!GFKNT";
constexpr QByteArrayView kOldTextSignature = "#!GFKNX";
constexpr QByteArrayView kCompressedSignature = "GFKNZ";
constexpr QByteArrayView kEncipheredSignature = "GFKNE";
constexpr QByteArrayView kImageEnd = "##END_IMAGE##";

QString Decoded(QByteArrayView ABytes) {
  return IsValidUtf8(ABytes) ? QString::fromUtf8(ABytes) : DecodeWindows1252(ABytes);
}

// The zlib stream at the start of ABytes inflated; *AConsumed receives the
// number of bytes the stream took. Empty with *AConsumed = -1 when the bytes
// are no complete zlib stream or inflate past kMaxInflated.
QByteArray InflateStream(QByteArrayView ABytes, qsizetype* AConsumed) {
  *AConsumed = -1;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return {};
  QByteArray out;
  char buffer[64 * 1024];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ABytes.data()));
  stream.avail_in = uInt(std::min<qsizetype>(ABytes.size(), std::numeric_limits<uInt>::max()));
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    if (out.size() > kMaxInflated) {
      status = Z_MEM_ERROR;
      break;
    }
    // Input used up with room left in the buffer means no more output can come; with a full buffer
    // zlib may still hold some, so the loop goes round again.
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;  // cut short
  }
  if (status == Z_STREAM_END) *AConsumed = qsizetype(stream.total_in);
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : QByteArray();
}

// The text form of a compressed file: its two first lines rebuilt from the
// version characters, then the inflated body and the trailing sections.
QByteArray TextOfCompressed(QByteArrayView ABytes, const QString& AFileName) {
  constexpr qsizetype kHeaderSize = 8;  // signature, two version characters, level
  qsizetype consumed = -1;
  const QByteArray body = ABytes.size() > kHeaderSize ? InflateStream(ABytes.sliced(kHeaderSize), &consumed) : QByteArray();
  if (consumed < 0)
    throw EImportError(QStringLiteral("The compressed KeyNote file \"%1\" is damaged or incomplete.").arg(AFileName));
  QByteArray text = "#!GFKNT ";
  // A header of "GFKNZ" followed by "2" and "0" gives the first line "#!GFKNT 2.0"; the level byte
  // at index 7 is not used. The indexes are in range, as a successful inflate needs more than 8
  // bytes.
  text.append(ABytes[5]).append('.').append(ABytes[6]).append("\r\n#\r\n");
  text.append(body);
  // Without a line end here the first trailing section's marker would join the last body line and
  // not be recognised.
  if (!text.endsWith('\n')) text.append("\r\n");
  text.append(ABytes.sliced(kHeaderSize + consumed));
  return text;
}

// "ND=Title" gives the key "ND" and the value "Title"; "ND=" is a key with an empty value.
bool IsKeyLine(QByteArrayView ALine) { return ALine.size() >= 3 && ALine[2] == '='; }

// A linked ("mirror") node of the 2.x form copies the page of the node that
// its "VN=" names.
struct TMirror {
  // Positions instead of pointers, since both vectors keep growing while the file is read.
  size_t Note;
  size_t Node;
  QString Target;
};

// A note of the 3.x form, read before the folders that place it.
struct TKeynoteNote {
  QString Name;
  QString VirtualFile;
  bool HasEntry = false;
  TImportPageKind Kind = TImportPageKind::Text;
  QString Text;
  QByteArray Rtf;
  QStringList Tags;
};

class TKeynoteParser {
 public:
  // FLines and FText cover the same bytes, which the caller keeps alive until Parse returns; line
  // positions are therefore offsets into FText.
  TKeynoteParser(QByteArrayView AText, const QString& AFileName) : FLines(AText), FText(AText), FFileName(AFileName) {}

  TImportFile Parse() {
    FLines.Next();  // the signature line
    while (!FLines.AtEnd() && !FDone) {
      const QByteArrayView line = FLines.Next();
      if (line.startsWith('%') && Marker(line)) continue;
      if (FCollecting) {
        FData.append(line);
      } else if (IsKeyLine(line)) {
        Key(line.first(2), line.sliced(3));
      }
    }
    // The last page may end with the text and not with a marker, so it is stored here; after "%%"
    // this does nothing.
    EndData();
    ResolveMirrors();
    // Empty notes go only after ResolveMirrors, because the mirrors hold note positions that
    // erasing would shift.
    std::erase_if(FFile.Notes, [](const TImportNote& note) { return note.Nodes.empty(); });
    if (FFile.Notes.empty())
      throw EImportError(QStringLiteral("The KeyNote file \"%1\" holds no note.").arg(FFileName));
    return std::move(FFile);
  }

 private:
  // The section that key lines and gathered data belong to. Under Other both are ignored until a
  // marker opens another section.
  enum class TBlock { Other, Tags, SimpleNote, Folder, Node, Note, Entry };

  // Handles a marker line; false when the line is no marker (text that
  // begins with "%").
  bool Marker(QByteArrayView ALine) {
    if (ALine == "%:" || ALine == "%>") {
      EndData();
      FCollecting = true;
      // The flag of a 2.x note makes all its "%:" data plain. An entry is left out here because
      // EndData decides it by its own state, FEntryPlain.
      FPlainData = ALine == "%>" || (FPlainNote && FBlock != TBlock::Entry);
      return true;
    }
    static const QByteArrayView kMarkers[] = {"%",  "%+", "%-", "%*", "%.", "%TG", "%BK",
                                              "%S", "%I", "%EI", "%C", "%CE", "%%"};
    if (std::find(std::begin(kMarkers), std::end(kMarkers), ALine) == std::end(kMarkers)) return false;
    // EndData picks where the page goes by FBlock, so it must run before the block changes.
    EndData();
    FBlock = TBlock::Other;
    if (ALine == "%") {
      StartNote();
      FBlock = TBlock::SimpleNote;
      NewNode(0);
    } else if (ALine == "%+") {
      StartNote();
      FBlock = TBlock::Folder;
    } else if (ALine == "%-") {
      if (FFile.Notes.empty()) StartNote();
      FBlock = TBlock::Node;
      // A node starts at the level of the one before: after "LV=1" the following nodes are at 1
      // until another "LV=" or a new note.
      NewNode(FLevel);
    } else if (ALine == "%*") {
      FNotes.emplace_back();
      FBlock = TBlock::Note;
    } else if (ALine == "%.") {
      FBlock = FNotes.empty() ? TBlock::Other : TBlock::Entry;
      FEntryPlain = false;
    } else if (ALine == "%TG") {
      FBlock = TBlock::Tags;
    } else if (ALine == "%EI") {
      ReadPictures();
    } else if (ALine == "%C") {
      SkipTo("%CE");
    } else if (ALine == "%%") {
      FDone = true;
    }
    return true;
  }

  void Key(QByteArrayView AKey, QByteArrayView AValue) {
    switch (FBlock) {
      case TBlock::SimpleNote:
      case TBlock::Folder:
        if (AKey == "NN") {
          const QString name = Decoded(AValue);
          FFile.Notes.back().Caption = name;
          if (FBlock == TBlock::SimpleNote) FFile.Notes.back().Nodes.back().Caption = name;
        } else if (AKey == "ID") {
          FFolderID = QString::fromLatin1(AValue);
        } else if (AKey == "FL") {
          // The sixth flag character decides: "FL=000001" makes the note plain, a shorter value
          // does not.
          FPlainNote = AValue.size() >= 6 && AValue[5] == '1';
        }
        break;
      case TBlock::Node: {
        TImportNode& node = FFile.Notes.back().Nodes.back();
        if (AKey == "ND") {
          node.Caption = Decoded(AValue);
        } else if (AKey == "LV") {
          bool isNumber = false;
          const int level = QString::fromLatin1(AValue).toInt(&isNumber);
          if (isNumber) FLevel = node.Level = std::max(level, 0);
        } else if (AKey == "DI") {
          node.SourceKey = FFolderID + u'|' + QString::fromLatin1(AValue);
        } else if (AKey == "gi") {
          FNodeNote = QString::fromLatin1(AValue);
          node.SourceKey = FFolderID + u'|' + FNodeNote;
          // A "GI=" read earlier for this node names the note to place; without one "gi=" names it
          // itself.
          if (FNodeGlobal.isEmpty()) FNodeGlobal = FNodeNote;
          PlaceNote(node, FNodeGlobal);
        } else if (AKey == "GI") {
          FNodeGlobal = QString::fromLatin1(AValue);
          if (node.SourceKey.isEmpty()) node.SourceKey = FFolderID + u'|' + FNodeGlobal;
        } else if (AKey == "VF") {
          FVirtualFile = Decoded(AValue);
        } else if (AKey == "VN") {
          // A bare ID gets "*|" in front, so "VN=12" is looked up as "*|12", in whatever folder
          // the node lies.
          FMirrors.push_back({FFile.Notes.size() - 1, FFile.Notes.back().Nodes.size() - 1,
                              QString::fromLatin1(AValue).contains(u'|') ? QString::fromLatin1(AValue)
                                                                        : QStringLiteral("*|") + QString::fromLatin1(AValue)});
        }
        break;
      }
      case TBlock::Note:
        if (AKey == "ND") FNotes.back().Name = Decoded(AValue);
        if (AKey == "GI") FNoteIndex.insert(QString::fromLatin1(AValue), FNotes.size() - 1);
        if (AKey == "VF") FNotes.back().VirtualFile = Decoded(AValue);
        break;
      case TBlock::Entry:
        // Entry state: bit 1 marks plain text.
        if (AKey == "NS") FEntryPlain = (QString::fromLatin1(AValue).toUInt(nullptr, 16) & 2) != 0;
        if (AKey == "TG" && !FNotes.back().HasEntry) FNotes.back().Tags = TagNames(AValue);
        break;
      case TBlock::Tags:
        if (AKey == "ID") FTagID = QString::fromLatin1(AValue);
        if (AKey == "TN") FTagNames.insert(FTagID, Decoded(AValue));
        break;
      case TBlock::Other:
        break;
    }
  }

  // "TG=1,2": the names of the file's tags with those IDs.
  QStringList TagNames(QByteArrayView AValue) const {
    QStringList names;
    // IDs not in the tag list are left out, and the list must have been read before the notes that
    // use it.
    for (const QByteArray& id : AValue.toByteArray().split(','))
      if (const auto found = FTagNames.constFind(QString::fromLatin1(id.trimmed())); found != FTagNames.cend())
        names.append(*found);
    return names;
  }

  // Everything a note sets for its nodes is reset, so folder ID, plain flag and level do not leak
  // into the next one. The file name stands as caption until "NN=" replaces it.
  void StartNote() {
    FFile.Notes.emplace_back();
    FFile.Notes.back().Caption = FFileName;
    FFolderID.clear();
    FPlainNote = false;
    FLevel = 0;
  }

  void NewNode(int ALevel) {
    FinishVirtualNode();
    TImportNode node;
    node.Level = ALevel;
    FFile.Notes.back().Nodes.push_back(std::move(node));
    FNodeGlobal.clear();
    FNodeNote.clear();
  }

  // A node of the 3.x form takes its name and page from its note.
  void PlaceNote(TImportNode& ANode, const QString& ANoteID) {
    const auto found = FNoteIndex.constFind(ANoteID);
    if (found == FNoteIndex.cend()) return;
    const TKeynoteNote& note = FNotes[*found];
    ANode.Caption = note.Name;
    ANode.PageKind = note.Kind;
    ANode.Text = note.HasEntry || note.VirtualFile.isEmpty() ? note.Text : note.VirtualFile;
    ANode.Rtf = note.Rtf;
    ANode.Tags = note.Tags;
  }

  // A virtual node of the 2.x form shows the path of its file when it has
  // no data of its own.
  void FinishVirtualNode() {
    if (FVirtualFile.isEmpty() || FFile.Notes.empty() || FFile.Notes.back().Nodes.empty()) return;
    TImportNode& node = FFile.Notes.back().Nodes.back();
    if (node.Text.isEmpty() && node.Rtf.isEmpty()) {
      node.PageKind = TImportPageKind::Text;
      node.Text = FVirtualFile;
    }
    FVirtualFile.clear();
  }

  void EndData() {
    if (!FCollecting) return;
    // Clearing the flag makes a second call do nothing, so Marker and Parse can call this whether
    // or not data is open.
    FCollecting = false;
    const bool plain = FPlainData || (FBlock == TBlock::Entry && FEntryPlain);
    TImportPageKind kind = TImportPageKind::Text;
    QString text;
    QByteArray rtf;
    if (plain) {
      QStringList lines;
      // The first character of a plain line is a lead: ".abc" becomes "abc", while an empty line
      // has none and stays empty.
      for (QByteArrayView line : FData) lines.append(Decoded(line.isEmpty() ? line : line.sliced(1)));
      text = lines.join(u'\n');
    } else if (!FData.isEmpty() && FData.front().startsWith("{\\rtf")) {
      kind = TImportPageKind::Rtf;
      for (qsizetype i = 0; i < FData.size(); ++i) {
        if (i > 0) rtf.append("\r\n");
        rtf.append(FData[i]);
      }
    } else {
      // Data that is not marked plain and does not start as RTF is kept as text with its lines
      // whole, with no lead character removed.
      QStringList lines;
      for (QByteArrayView line : FData) lines.append(Decoded(line));
      text = lines.join(u'\n');
    }
    FData.clear();
    if (FBlock == TBlock::Entry) {
      TKeynoteNote& note = FNotes.back();
      if (note.HasEntry) return;  // the first entry is the note's page
      note.HasEntry = true;
      note.Kind = kind;
      note.Text = text;
      note.Rtf = rtf;
      return;
    }
    if ((FBlock != TBlock::SimpleNote && FBlock != TBlock::Node) || FFile.Notes.empty() ||
        FFile.Notes.back().Nodes.empty())
      return;
    TImportNode& node = FFile.Notes.back().Nodes.back();
    node.PageKind = kind;
    node.Text = text;
    node.Rtf = rtf;
  }

  void ResolveMirrors() {
    FinishVirtualNode();
    // The pointers stay valid because no node is added or removed while the table is in use.
    QHash<QString, const TImportNode*> byKey;
    for (const TImportNote& note : FFile.Notes)
      for (const TImportNode& node : note.Nodes) {
        if (node.SourceKey.isEmpty()) continue;
        byKey.insert(node.SourceKey, &node);
        // The same ID in two folders keeps one entry under "*|", the node read last; the full key
        // still tells the folders apart.
        byKey.insert(QStringLiteral("*|") + node.SourceKey.section(u'|', 1), &node);
      }
    for (const TMirror& mirror : FMirrors) {
      const TImportNode* source = byKey.value(mirror.Target);
      TImportNode& node = FFile.Notes[mirror.Note].Nodes[mirror.Node];
      if (!source || source == &node) continue;
      node.PageKind = source->PageKind;
      node.Text = source->Text;
      node.Rtf = source->Rtf;
    }
  }

  // "EI=id|name|size", the picture's bytes, then a line "##END_IMAGE##";
  // until a marker line.
  void ReadPictures() {
    while (!FLines.AtEnd()) {
      const qsizetype lineStart = FLines.Position();
      const QByteArrayView line = FLines.Next();
      if (line.startsWith('%')) {
        // The marker is put back so that Parse reads it as the start of the next section.
        FLines.Seek(lineStart);
        return;
      }
      if (!line.startsWith("EI=")) continue;
      // The size is taken from the last field, so a name that contains "|" does no harm:
      // "3|a|b.png|20" gives ID 3 and size 20.
      const QList<QByteArray> fields = line.sliced(3).toByteArray().split('|');
      bool idOk = false, sizeOk = false;
      const int id = fields.value(0).toInt(&idOk);
      const qint64 size = fields.value(fields.size() - 1).toLongLong(&sizeOk);
      const qsizetype start = FLines.Position();
      // A size that runs past the text is refused before slicing; the scan goes on after the end
      // line.
      if (!idOk || !sizeOk || size < 0 || size > FText.size() - start) {
        SkipTo(kImageEnd);
        continue;
      }
      FFile.Pictures.insert(id, FText.sliced(start, qsizetype(size)).toByteArray());
      // The bytes are stepped over by count, since a picture may contain line breaks, "%" or the
      // end line's text.
      FLines.Seek(start + qsizetype(size));
      SkipTo(kImageEnd);
    }
  }

  void SkipTo(QByteArrayView AEndLine) {
    while (!FLines.AtEnd())
      if (FLines.Next() == AEndLine) return;
  }

  TByteLines FLines;
  QByteArrayView FText;
  QString FFileName;
  TImportFile FFile;
  TBlock FBlock = TBlock::Other;
  bool FDone = false;
  bool FCollecting = false;
  bool FPlainData = false;
  bool FPlainNote = false;
  bool FEntryPlain = false;
  QList<QByteArrayView> FData;
  QString FFolderID;
  QString FNodeGlobal;
  QString FNodeNote;
  QString FVirtualFile;
  int FLevel = 0;
  QString FTagID;
  QHash<QString, QString> FTagNames;
  std::vector<TKeynoteNote> FNotes;
  QHash<QString, size_t> FNoteIndex;
  std::vector<TMirror> FMirrors;
};

QByteArray TextForm(QByteArrayView ABytes, const QString& AFileName) {
  if (ABytes.isEmpty()) throw EImportError(QStringLiteral("The file is empty."));
  if (ABytes.startsWith(kEncipheredSignature) || ABytes.startsWith("#!GFKNE"))
    throw EImportError(QStringLiteral("\"%1\" is an enciphered KeyNote file. Open it in KeyNote, save it without "
                                      "encryption, and import that copy.")
                           .arg(AFileName));
  if (ABytes.startsWith(kCompressedSignature)) return TextOfCompressed(ABytes, AFileName);
  QByteArrayView text = ABytes;
  // A UTF-8 byte order mark would hide the signature, so it is dropped first.
  if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
  if (!text.startsWith(kTextSignature) && !text.startsWith(kOldTextSignature))
    throw EImportError(QStringLiteral("\"%1\" is not a KeyNote file.").arg(AFileName));
  return text.toByteArray();
}

}  // namespace

TImportFile KeynoteReader::Read(QByteArrayView ABytes, const QString& AFileName) {
  // The parser keeps views into this copy, so it has to live until Parse returns; the result owns
  // its data.
  const QByteArray text = TextForm(ABytes, AFileName);
  return TKeynoteParser(text, AFileName).Parse();
}

TImportFile KeynoteReader::ReadFile(const QString& APath) {
  return Read(ReadImportFile(APath, kMaxKeynoteFile), QFileInfo(APath).fileName());
}

}  // namespace qlx
