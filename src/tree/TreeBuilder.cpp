/*
 * Turns the rows of an item query into node records and hands them to the tree model.
 * ReadItemInfos treats five columns as required and the rest as optional, so queries with fewer
 * columns work too. BuildTree reads the whole result before it touches the model.
 */
#include "tree/TreeBuilder.h"

#include "common/IconNumbers.h"
#include "common/SqlText.h"
#include "engine/VelQuery.h"
#include "store/Tdm.h"
#include "tree/TItemTreeModel.h"

// The table name goes into the SQL unquoted, so it must be usable as an identifier. The order puts
// siblings together in their own sequence, but a child can precede its parent: item 3 under 7
// comes before item 7 under 9. Rows therefore have to be placed by ID, not by position.
QString TreeQuery(const QString& table) {
  return QStringLiteral(
             "Select ID, ParentID, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, TextFontStyle, Lock, "
             "Guid, MDate, Encrypt from ") +
         table + QStringLiteral(" Order by ParentID, ItemOrder");
}

namespace {

TVelField* Column(TVelQuery& query, const char* name) { return query.FindField(QString::fromLatin1(name)); }

// A missing column and a null value both give kNoColor.
quint32 ColorOf(const TVelField* field) {
  return field && !field->IsNull() ? quint32(field->AsInteger()) : qlx::kNoColor;
}

}  // namespace

std::vector<TItemInfo> ReadItemInfos(Tdm& dm, const QString& sql) {
  TVelQuery query;
  query.SetDatabaseName(dm.VelDatabase.DatabaseName());
  query.SQL() << sql;
  query.Open();
  // The fields are looked up once, before the loop; after each Next() they deliver the values of
  // the new row. FieldByName is used for columns that must exist, Column for those whose pointer
  // is tested before use.
  TVelField& id = query.FieldByName(QStringLiteral("ID"));
  TVelField& parentID = query.FieldByName(QStringLiteral("ParentID"));
  TVelField& caption = query.FieldByName(QStringLiteral("Caption"));
  TVelField& imageIndex = query.FieldByName(QStringLiteral("ImageIndex"));
  TVelField& selectedIndex = query.FieldByName(QStringLiteral("SelectedIndex"));
  TVelField* textColor = Column(query, "TextColor");
  TVelField* textBGColor = Column(query, "TextBGColor");
  TVelField* textFontStyle = Column(query, "TextFontStyle");
  TVelField* lock = Column(query, "Lock");
  TVelField* guid = Column(query, "Guid");
  TVelField* modified = Column(query, "MDate");
  TVelField* encrypt = Column(query, "Encrypt");
  const int builtIn = dm.BuiltInIconCount;
  // Without the column every row is "modified now"; asking the clock (and the
  // local time zone) once per row would cost more than reading the row.
  const QDateTime now = QDateTime::currentDateTime();

  std::vector<TItemInfo> rows;
  for (; !query.Eof(); query.Next()) {
    // Starts from defaults; the optional columns below replace a default only if the query has
    // them.
    TItemInfo info =
        InitItemInfo(qlx::UnescapeText(caption.AsString()), qlx::IconFromStored(imageIndex.AsInteger(), builtIn),
                     qlx::IconFromStored(selectedIndex.AsInteger(), builtIn), qlx::TQLXWordWrap::wwWindow, false,
                     modified ? modified->AsDateTime() : now);
    info.ID = id.AsInteger();
    info.Tag = parentID.AsInteger();
    if (textColor) info.TextColor = ColorOf(textColor);
    if (textBGColor) info.TextBGColor = ColorOf(textBGColor);
    if (textFontStyle) info.TextFontStyle = textFontStyle->AsInteger();
    if (lock) info.ReadOnly = lock->AsBoolean();
    if (guid) info.Guid = guid->AsGuid();
    if (encrypt) info.Encrypt = encrypt->AsBoolean();
    rows.push_back(std::move(info));
  }
  query.Close();
  return rows;
}

void BuildTree(Tdm& dm, TItemTreeModel& model, const QString& sql, const QModelIndex& parent) {
  model.AddBuiltNodes(parent, ReadItemInfos(dm, sql));
}
