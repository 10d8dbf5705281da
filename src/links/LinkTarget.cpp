/*
 * Recognises internal link targets by their prefix and splits them into a file, numbers, a GUID
 * and a bookmark. For an item link the file part is separated first, by checking what exists on
 * disk, and the remaining pieces are then read one by one into a shared result. The same text can
 * therefore parse differently as files come and go. A parse that fails resets the result, so
 * callers never see half a target.
 */
#include "links/LinkTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "common/GuidText.h"

namespace qlx {
namespace {

std::optional<int> DecimalNumber(QStringView AText) {
  if (AText.isEmpty()) return std::nullopt;
  // Checked by hand because toInt would also take a sign, and a negative number would clash with
  // -1, which marks a part as absent.
  for (QChar c : AText)
    if (c < u'0' || c > u'9') return std::nullopt;
  bool ok = false;
  // Digits alone can still be too large: 2147483648 does not fit an int, so it is refused and not
  // wrapped.
  const int value = AText.toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// Reads one piece of a "qlx://" target into AResult. False when the piece
// is one of the known kinds but malformed (the whole target is then not
// followed); unknown pieces are ignored.
bool ReadPiece(QStringView APiece, TLinkTarget& AResult) {
  // front() needs a non-empty piece; ParseItemLink drops the empty ones before calling.
  const QChar kind = APiece.front().toUpper();
  if (kind == u'{') {
    QUuid guid;
    if (APiece.size() < kGuidTextLength || !TextToGuid(APiece.left(kGuidTextLength), guid)) return false;
    AResult.Guid = guid;
    // Text after the GUID counts only if it begins with "#"; anything else there is ignored.
    if (APiece.size() > kGuidTextLength && APiece[kGuidTextLength] == u'#')
      AResult.Bookmark = APiece.mid(kGuidTextLength + 1).toString();
    return true;
  }
  // For "B(name)", 7 characters long, this takes 4 characters from index 2: "name". A piece of 3
  // or fewer gives an empty bookmark.
  if (kind == u'B') {
    // "B", one delimiter, the name, one closing character.
    AResult.Bookmark = APiece.size() > 3 ? APiece.mid(2, APiece.size() - 3).toString() : QString();
    return true;
  }
  // "A12" sets AttachID to 12 and "A1x" refuses the whole target, while "X9" is skipped. If a kind
  // occurs twice, the later piece wins.
  int* number = kind == u'A' ? &AResult.AttachID : kind == u'N' ? &AResult.ItemID
                : kind == u'P'                   ? &AResult.NoteID : nullptr;
  if (!number) return true;
  const std::optional<int> value = DecimalNumber(APiece.mid(1));
  if (!value) return false;
  *number = *value;
  return true;
}

// A piece that a link writer puts after the file: a GUID, an attachment,
// item or note number, or a bookmark.
bool IsLinkPiece(QStringView APiece) {
  if (APiece.isEmpty()) return false;
  const QChar kind = APiece.front().toUpper();
  // The GUID is not checked here. A malformed one is still cut from the path, so ReadPiece refuses
  // the link instead of the path swallowing it.
  if (kind == u'{') return true;
  // The delimiter test keeps a folder such as "Books" in the path.
  if (kind == u'B') return APiece.size() >= 3 && !APiece[1].isLetterOrNumber();
  if (kind == u'A' || kind == u'N' || kind == u'P') return DecimalNumber(APiece.mid(1)).has_value();
  return false;
}

QStringList TrimmedPieces(QStringView AText) {
  QStringList pieces;
  for (QStringView piece : AText.split(u'/')) {
    piece = piece.trimmed();
    if (!piece.isEmpty()) pieces << piece.toString();
  }
  return pieces;
}

bool ParseItemLink(QStringView ARest, const QString& ANotesFolder, TLinkTarget& AResult) {
  QStringList pieces;
  if (ARest.startsWith(u'/')) {
    // An absolute path: everything before the trailing link pieces.
    QStringList parts = ARest.toString().split(u'/');
    // "/home/me/a b.qlx/{GUID}" splits into 5 parts, the first one empty. The loop steps back over
    // the GUID to 4, and joining those parts gives "/home/me/a b.qlx".
    qsizetype pathEnd = parts.size();
    while (pathEnd > 1 && IsLinkPiece(parts[pathEnd - 1].trimmed())) --pathEnd;
    const QString path = parts.mid(0, pathEnd).join(u'/');
    if (QFileInfo(path).isFile()) AResult.File = QFileInfo(path).absoluteFilePath();
    for (qsizetype i = pathEnd; i < parts.size(); ++i)
      if (const QString piece = parts[i].trimmed(); !piece.isEmpty()) pieces << piece;
  } else {
    pieces = TrimmedPieces(ARest);
    if (!pieces.isEmpty() && !ANotesFolder.isEmpty()) {
      const QFileInfo file(QDir(ANotesFolder).filePath(pieces.first()));
      // A piece that names a file must be removed before the rest is read: "page.qlx" would
      // otherwise be taken for a malformed note number and refuse the link.
      if (file.isFile()) {
        AResult.File = file.absoluteFilePath();
        pieces.removeFirst();
      }
    }
  }
  for (const QString& piece : pieces)
    if (!ReadPiece(piece, AResult)) return false;
  return true;
}

}  // namespace

bool ParseLinkTarget(const QString& ATarget, const QString& ANotesFolder, TLinkTarget& AResult) {
  AResult = TLinkTarget();
  bool followed = false;
  if (ATarget.startsWith(u'#')) {
    // A lone "#" also counts as followed, with an empty bookmark.
    AResult.Bookmark = ATarget.mid(1);
    followed = true;
  } else if (ATarget.startsWith(kNumberedLinkScheme, Qt::CaseInsensitive)) {
    const QStringView rest = QStringView(ATarget).mid(kNumberedLinkScheme.size());
    const qsizetype slash = rest.indexOf(u'/');
    const std::optional<int> note = DecimalNumber(rest.left(slash).trimmed());
    const std::optional<int> item = slash < 0 ? std::nullopt : DecimalNumber(rest.mid(slash + 1).trimmed());
    if (note && item) {
      AResult.NoteID = *note;
      AResult.ItemID = *item;
      followed = true;
    }
  } else if (ATarget.startsWith(kItemLinkScheme, Qt::CaseInsensitive)) {
    followed = ParseItemLink(QStringView(ATarget).mid(kItemLinkScheme.size()), ANotesFolder, AResult);
  }
  // ParseItemLink may have filled in some parts before it met a bad piece.
  if (!followed) AResult = TLinkTarget();
  return followed;
}

bool IsWebAddress(const QString& ATarget) {
  return ATarget.startsWith(u"http://", Qt::CaseInsensitive) || ATarget.startsWith(u"https://", Qt::CaseInsensitive) ||
         ATarget.startsWith(u"www.", Qt::CaseInsensitive);
}

QString WebAddressUrl(const QString& ATarget) {
  return ATarget.startsWith(u"http", Qt::CaseInsensitive) ? ATarget : QStringLiteral("http://") + ATarget;
}

}  // namespace qlx
