/*
 * Converts between an item's comma-delimited tag text and a list of tags, with AppendTag as the
 * shared step that trims and drops empty or repeated pieces.
 */
#include "common/ItemTags.h"

#include "common/SqlText.h"

namespace qlx {

namespace {

void AppendTag(QStringList& tags, QStringView piece, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
  const QString tag = piece.trimmed().toString();
  if (!tag.isEmpty() && !tags.contains(tag, cs)) tags.append(tag);
}

QStringList SplitTags(QStringView text, Qt::CaseSensitivity cs) {
  QStringList tags;
  for (const QStringView piece : text.split(u','))
    AppendTag(tags, piece, cs);
  return tags;
}

}  // namespace

QStringList SplitItemTags(QStringView stored) { return SplitTags(stored, Qt::CaseSensitive); }

QStringList SplitTagText(QStringView text) { return SplitTags(text, Qt::CaseInsensitive); }

bool ContainsTag(const QStringList& tags, QStringView tag) { return tags.contains(tag, Qt::CaseInsensitive); }

QString JoinItemTags(const QStringList& tags) {
  QStringList clean;
  for (const QString& tag : tags) AppendTag(clean, tag);
  if (clean.isEmpty()) return QString();
  // The outer commas give each tag a comma on both sides, so the pattern "%,work,%" from
  // ItemTagLikePattern finds ",home,work," but not ",homework,".
  return u',' + clean.join(u',') + u',';
}

QString ItemTagLikePattern(QStringView tag) {
  return QStringLiteral("%,") + EscapeText(tag) + QStringLiteral(",%");
}

}  // namespace qlx
