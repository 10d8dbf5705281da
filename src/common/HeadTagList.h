#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUuid>

namespace qlx {

// The file's tag list as kept in the Tags column of the head record (plain,
// unescaped form): one entry per line. A line starting with a grave accent is
// a bookmark: the accent, the item's GUID in braced text form (38 characters)
// and the bookmark's name. Every other line names a tag defined in the file.
class THeadTagList {
 public:
  struct TBookmark {
    QUuid Guid;
    QString Name;
  };

  THeadTagList() = default;
  explicit THeadTagList(QStringList lines) : lines_(std::move(lines)) {}

  // Splits at CR LF, LF or CR and drops empty lines.
  static THeadTagList FromText(QStringView text);
  // Lines joined with CR LF.
  QString ToText() const;

  const QStringList& Lines() const { return lines_; }
  qsizetype Count() const { return lines_.size(); }

  static bool IsBookmarkLine(QStringView line);
  static QString BookmarkLine(const QUuid& guid, const QString& name);
  // The GUID is read from the second character up to the first "}", the name
  // is the rest of the line. False for a line that is not a bookmark or whose
  // GUID text does not parse.
  static bool ParseBookmarkLine(QStringView line, QUuid& guid, QString& name);

  // The tag lines in list order; with a non-empty filter only those whose
  // lower-case form (user's locale) contains the lower-case filter.
  QStringList Tags(QStringView filter = {}) const;
  // Every bookmark line that parses, in list order.
  QList<TBookmark> Bookmarks() const;

  // Adds the tag(s), then sorts the whole list (bookmark lines included)
  // case-insensitively in the user's locale order and drops exact duplicates.
  // Returns whether the number of lines changed, i.e. whether the list needs
  // writing back.
  bool AddSorted(const QString& tag);
  bool AddSorted(const QStringList& tags);
  // Removes every line equal to `tag` without regard to case; returns how many.
  qsizetype RemoveTag(QStringView tag);

  // Bookmark lines are matched without regard to case.
  // Appends the bookmark line unless it is already there.
  bool AddBookmark(const QUuid& guid, const QString& name);
  // Replaces the old line in place; false when it is not there.
  bool EditBookmark(const QUuid& guid, const QString& oldName, const QString& newName);
  // Removes the first matching line; false when it is not there.
  bool DeleteBookmark(const QUuid& guid, const QString& name);
  // Removes every bookmark of the item; nothing for the null GUID. Returns
  // how many lines were removed.
  qsizetype RemoveBookmarksOf(const QUuid& guid);

 private:
  qsizetype IndexOfLine(QStringView line) const;
  void SortAndDropDuplicates();

  QStringList lines_;
};

}  // namespace qlx
