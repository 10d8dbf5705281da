/*
 * Keeps a file's tags and bookmarks in one string list, told apart by the first character of a
 * line. FromText builds the list, the editing methods change it in memory and ToText gives the
 * text to store. Bookmark edits compose the complete line with BookmarkLine and look it up through
 * IndexOfLine, so GUID and name must both match. AddSorted reorders the whole list, while bookmark
 * edits leave the other lines in their order.
 */
#include "common/HeadTagList.h"

#include "common/GuidText.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace qlx {

namespace {

constexpr QChar kBookmarkMark = u'`';

bool SameText(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

THeadTagList THeadTagList::FromText(QStringView text) {
  QStringList lines;
  qsizetype start = 0;
  // An index equal to the size is allowed; the step to end + 1 then ends the loop. "a\r\nb" gives
  // "a", an empty piece between CR and LF, which is dropped, and "b".
  while (start <= text.size()) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    if (end > start) lines.append(text.mid(start, end - start).toString());
    start = end + 1;
  }
  return THeadTagList(std::move(lines));
}

QString THeadTagList::ToText() const { return lines_.join(QStringLiteral("\r\n")); }

bool THeadTagList::IsBookmarkLine(QStringView line) {
  return !line.isEmpty() && line.front() == kBookmarkMark;
}

QString THeadTagList::BookmarkLine(const QUuid& guid, const QString& name) {
  return kBookmarkMark + GuidToText(guid) + name;
}

bool THeadTagList::ParseBookmarkLine(QStringView line, QUuid& guid, QString& name) {
  guid = QUuid();
  name.clear();
  if (!IsBookmarkLine(line)) return false;
  const qsizetype close = line.indexOf(u'}');
  // The accent is at index 0 and the GUID starts at 1, so the index of "}" is also the length of
  // the GUID text: 38 in a well-formed line.
  if (close < 0 || !TextToGuid(line.mid(1, close), guid)) return false;
  name = line.mid(close + 1).toString();
  return true;
}

QStringList THeadTagList::Tags(QStringView filter) const {
  const QLocale locale;
  const QString lowerFilter = locale.toLower(filter.toString());
  QStringList tags;
  for (const QString& line : lines_) {
    // A line with the accent is skipped even when its GUID does not parse, so it appears neither
    // here nor in Bookmarks, yet ToText still writes it.
    if (IsBookmarkLine(line)) continue;
    if (lowerFilter.isEmpty() || locale.toLower(line).contains(lowerFilter)) tags.append(line);
  }
  return tags;
}

QList<THeadTagList::TBookmark> THeadTagList::Bookmarks() const {
  QList<TBookmark> bookmarks;
  for (const QString& line : lines_) {
    TBookmark bookmark;
    if (ParseBookmarkLine(line, bookmark.Guid, bookmark.Name)) bookmarks.append(bookmark);
  }
  return bookmarks;
}

bool THeadTagList::AddSorted(const QString& tag) { return AddSorted(QStringList{tag}); }

bool THeadTagList::AddSorted(const QStringList& tags) {
  const qsizetype before = lines_.size();
  for (const QString& tag : tags)
    if (!tag.isEmpty()) lines_.append(tag);
  SortAndDropDuplicates();
  return lines_.size() != before;
}

qsizetype THeadTagList::RemoveTag(QStringView tag) {
  return lines_.removeIf([&](const QString& line) { return SameText(line, tag); });
}

bool THeadTagList::AddBookmark(const QUuid& guid, const QString& name) {
  const QString line = BookmarkLine(guid, name);
  if (IndexOfLine(line) >= 0) return false;
  lines_.append(line);
  return true;
}

bool THeadTagList::EditBookmark(const QUuid& guid, const QString& oldName,
                                const QString& newName) {
  const qsizetype index = IndexOfLine(BookmarkLine(guid, oldName));
  if (index < 0) return false;
  lines_[index] = BookmarkLine(guid, newName);
  return true;
}

bool THeadTagList::DeleteBookmark(const QUuid& guid, const QString& name) {
  const qsizetype index = IndexOfLine(BookmarkLine(guid, name));
  if (index < 0) return false;
  lines_.removeAt(index);
  return true;
}

qsizetype THeadTagList::RemoveBookmarksOf(const QUuid& guid) {
  if (guid.isNull()) return 0;
  const QString guidText = GuidToText(guid);
  return lines_.removeIf([&](const QString& line) {
    // Compares just the GUID part, so the name plays no role and a line whose name contains the
    // same GUID text is not hit. A line that is too short gives a shorter piece and does not
    // match.
    return IsBookmarkLine(line) && SameText(QStringView(line).mid(1, kGuidTextLength), guidText);
  });
}

qsizetype THeadTagList::IndexOfLine(QStringView line) const {
  for (qsizetype i = 0; i < lines_.size(); ++i)
    if (SameText(lines_[i], line)) return i;
  return -1;
}

void THeadTagList::SortAndDropDuplicates() {
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Lines the collator ranks equal (such as "work" and "Work") keep their
  // relative order.
  std::stable_sort(lines_.begin(), lines_.end(), [&](const QString& a, const QString& b) {
    return collator.compare(a, b) < 0;
  });
  // The set compares exactly, so "work" and "Work" both stay. Comparing neighbours would not be
  // enough: the stable sort can leave "work", "Work", "work" in that order, with the repeated
  // lines apart.
  QSet<QString> seen;
  QStringList unique;
  unique.reserve(lines_.size());
  for (const QString& line : std::as_const(lines_)) {
    if (seen.contains(line)) continue;
    seen.insert(line);
    unique.append(line);
  }
  lines_ = std::move(unique);
}

}  // namespace qlx
