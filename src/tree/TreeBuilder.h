#pragma once

#include <QModelIndex>
#include <QString>
#include <vector>

#include "tree/TItemInfo.h"

class Tdm;
class TItemTreeModel;

// The query that fills a whole tree from an item table ("Table7", ...).
QString TreeQuery(const QString& table);

// The item rows of a query as node records: caption unescaped, icons decoded,
// the parent ID in Tag. TextColor, TextBGColor, TextFontStyle, Lock, Guid,
// MDate and Encrypt are taken when the query has them.
std::vector<TItemInfo> ReadItemInfos(Tdm& dm, const QString& sql);

// Adds the rows of `sql` (ordered by ParentID, ItemOrder) under `parent`
// (invalid: the top level), arranged by their parent IDs. Rows whose parent
// is missing stay directly under `parent`.
void BuildTree(Tdm& dm, TItemTreeModel& model, const QString& sql, const QModelIndex& parent = {});
