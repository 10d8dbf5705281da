#pragma once

#include "engine/VelDatabase.h"
#include "engine/VelQuery.h"

#include "support/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Test helpers over real database files in a temporary folder.
class DatabaseFixture : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return FDir.filePath(name); }

  // A database object bound to the file, not yet open.
  std::unique_ptr<TVelDatabase> Bind(const QString& fileName, const QString& databaseName,
                                     const QString& password = QString()) {
    auto db = std::make_unique<TVelDatabase>();
    db->SetDatabaseName(databaseName);
    db->SetDatabaseFileName(Path(fileName));
    db->SetPassword(password);
    db->SetExclusive(true);
    db->SetSilentMode(true);
    return db;
  }

  // A new database file, opened for writing.
  std::unique_ptr<TVelDatabase> Create(const QString& fileName, const QString& databaseName,
                                       const QString& password = QString()) {
    auto db = Bind(fileName, databaseName, password);
    db->CreateDatabase();
    db->Open();
    return db;
  }

  static void Exec(const QString& databaseName, const QString& sql) {
    TVelQuery q;
    q.SetDatabaseName(databaseName);
    q.SQL() << sql;
    q.ExecSQL();
  }

  // First column of the first row as text ("" when there is no row).
  static QString Value(const QString& databaseName, const QString& sql) {
    TVelQuery q;
    q.SetDatabaseName(databaseName);
    q.SQL() << sql;
    q.Open();
    return q.Eof() ? QString() : q.Fields(0).AsString();
  }

  static qint64 Int(const QString& databaseName, const QString& sql) { return Value(databaseName, sql).toLongLong(); }

 private:
  QTemporaryDir FDir;
};
