#pragma once

#include "engine/VelDataSet.h"

#include <QStringList>

// An SQL dataset. With RequestLive, the rows of a single-table SELECT can be
// edited and posted back.
class TVelQuery : public TVelDataSet {
 public:
  QStringList& SQL() { return FSQL; }
  const QStringList& SQL() const { return FSQL; }
  bool RequestLive() const { return FRequestLive; }
  void SetRequestLive(bool value);

  // Runs the statements of SQL (several may be separated by ";").
  void ExecSQL();

 protected:
  QString CursorSql() override;
  QString EditableTable() const override { return FLiveTable; }
  QString EditableSchema() const override { return FLiveSchema; }

 private:
  QStringList FSQL;
  bool FRequestLive = false;
  QString FLiveTable;
  QString FLiveSchema;
};
