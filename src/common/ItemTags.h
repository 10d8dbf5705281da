#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace qlx {

// An item's Tags column holds ",tag1,tag2," (unescaped form shown here; the
// store escapes it), or the empty string when the item has no tag.

// Splits the unescaped column text at commas; pieces are trimmed, empty pieces
// and repeated pieces (exact comparison) are dropped, first occurrence order
// is kept.
QStringList SplitItemTags(QStringView stored);

// The tags typed into a comma-separated text (the tag dialog's text box):
// split at commas, pieces trimmed, empty pieces dropped, and a piece equal to
// one already taken without regard to case dropped ("Work, work" is one
// tag); first occurrence order and spelling are kept.
QStringList SplitTagText(QStringView text);

// Whether `tags` holds `tag`, without regard to case.
bool ContainsTag(const QStringList& tags, QStringView tag);

// Builds the unescaped column text from tags. Tags are trimmed, empty and
// repeated ones skipped; no tags give the empty string, never a lone comma.
QString JoinItemTags(const QStringList& tags);

// The SQL LIKE pattern that finds items carrying `tag`: "%," + escaped tag
// + ",%". LIKE wildcards inside the tag are not escaped.
QString ItemTagLikePattern(QStringView tag);

}  // namespace qlx
