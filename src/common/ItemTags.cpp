#include "common/ItemTags.h"

#include "common/SqlText.h"

namespace qlx {

namespace {

void AppendTag(QStringList& tags, QStringView piece) {
  const QString tag = piece.trimmed().toString();
  if (!tag.isEmpty() && !tags.contains(tag)) tags.append(tag);
}

}  // namespace

QStringList SplitItemTags(QStringView stored) {
  QStringList tags;
  for (const QStringView piece : stored.split(u','))
    AppendTag(tags, piece);
  return tags;
}

QString JoinItemTags(const QStringList& tags) {
  QStringList clean;
  for (const QString& tag : tags) AppendTag(clean, tag);
  if (clean.isEmpty()) return QString();
  return u',' + clean.join(u',') + u',';
}

QString ItemTagLikePattern(QStringView tag) {
  return QStringLiteral("%,") + EscapeText(tag) + QStringLiteral(",%");
}

}  // namespace qlx
