#pragma once

#include <QString>
#include <vector>

class TVelDatabase;

// A session groups database objects used by one thread. Datasets find their
// database by session name and database name. Each session has its own
// "MEMORY" database object, bound to the process's shared in-memory database.
class TVelSession {
 public:
  // An empty name gives an automatically generated, unique one.
  explicit TVelSession(const QString& sessionName = QString());
  ~TVelSession();
  TVelSession(const TVelSession&) = delete;
  TVelSession& operator=(const TVelSession&) = delete;

  static TVelSession& Default();  // "Default", for the user-interface thread
  static TVelSession* Find(const QString& sessionName);

  const QString& SessionName() const { return FSessionName; }
  // The database object of this session with that DatabaseName, or null.
  TVelDatabase* FindDatabase(const QString& databaseName);
  // Like FindDatabase, but raises an error when there is none.
  TVelDatabase& Database(const QString& databaseName);
  TVelDatabase& MemoryDatabase();

 private:
  friend class TVelDatabase;
  void Register(TVelDatabase* database);
  void Unregister(TVelDatabase* database);

  QString FSessionName;
  std::vector<TVelDatabase*> FDatabases;
  TVelDatabase* FMemory = nullptr;
};
