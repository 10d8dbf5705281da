/*
 * Opens a separate read-only connection and reads query rows from it one by one. ForEachRow finds
 * the connection by session and database name, so Open must have been called with the same names
 * before.
 */
#include "search/SideConnection.h"

#include "engine/VelDatabase.h"
#include "engine/VelQuery.h"

namespace SideConnection {

void Open(TVelDatabase& ADatabase, const QString& ADatabaseName, const QString& AFileName,
          const QString& APassword) {
  ADatabase.SetDatabaseName(ADatabaseName);
  ADatabase.SetDatabaseFileName(AFileName);
  ADatabase.SetPassword(APassword);
  // These settings are made before Open so that the connection is opened with them.
  ADatabase.SetReadOnly(true);
  ADatabase.SetMultiUser(false);
  ADatabase.SetMaxConnections(2);
  ADatabase.SetSilentMode(true);
  ADatabase.Open();
}

void ForEachRow(const QString& ASession, const QString& ADatabaseName, const QString& ASql,
                const std::function<void(TVelQuery&)>& ARow, const std::function<bool()>& AStopped) {
  TVelQuery query;
  query.SetSessionName(ASession);
  query.SetDatabaseName(ADatabaseName);
  query.SQL() << ASql;
  query.Open();
  // The stop test runs before each row, the first included, so a run that is already stopped hands
  // over nothing; an empty AStopped is not called.
  for (; !query.Eof() && !(AStopped && AStopped()); query.Next()) ARow(query);
  query.Close();
}

}  // namespace SideConnection
