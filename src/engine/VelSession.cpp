/*
 * Keeps a process-wide registry of sessions by lower-cased name, and in each session a list of its
 * databases. One mutex guards the registry and all those lists. Databases enter and leave through
 * Register and Unregister and are not deleted here; a session deletes only its MEMORY object,
 * which it creates on first use.
 */
#include "engine/VelSession.h"

#include "engine/EVelException.h"
#include "engine/VelDatabase.h"

#include <QHash>
#include <atomic>
#include <mutex>

namespace {

std::mutex gSessionsMutex;
QHash<QString, TVelSession*>& Sessions() {
  static QHash<QString, TVelSession*> sessions;
  return sessions;
}

QString GeneratedName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("Session_%1").arg(++counter);
}

}  // namespace

TVelSession::TVelSession(const QString& sessionName)
    : FSessionName(sessionName.isEmpty() ? GeneratedName() : sessionName) {
  std::lock_guard lock(gSessionsMutex);
  Sessions().insert(FSessionName.toLower(), this);
}

TVelSession::~TVelSession() {
  // Deleted before the lock is taken: the mutex is not recursive, so a destructor calling
  // Unregister under it would deadlock.
  delete FMemory;
  std::lock_guard lock(gSessionsMutex);
  Sessions().remove(FSessionName.toLower());
}

TVelSession& TVelSession::Default() {
  static TVelSession session(QStringLiteral("Default"));
  return session;
}

TVelSession* TVelSession::Find(const QString& sessionName) {
  // Default is answered before locking because its first use runs the constructor, which takes the
  // same mutex.
  if (sessionName.isEmpty() || sessionName.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
    return &Default();
  std::lock_guard lock(gSessionsMutex);
  return Sessions().value(sessionName.toLower(), nullptr);
}

TVelDatabase* TVelSession::FindDatabase(const QString& databaseName) {
  if (databaseName.compare(QLatin1String("MEMORY"), Qt::CaseInsensitive) == 0) return &MemoryDatabase();
  std::lock_guard lock(gSessionsMutex);
  for (TVelDatabase* db : FDatabases)
    if (db->DatabaseName().compare(databaseName, Qt::CaseInsensitive) == 0) return db;
  return nullptr;
}

TVelDatabase& TVelSession::Database(const QString& databaseName) {
  TVelDatabase* db = FindDatabase(databaseName);
  if (!db)
    throw EVelException(VelError::NotConnected,
                        QStringLiteral("Database '%1' not found in session '%2'").arg(databaseName, FSessionName));
  return *db;
}

TVelDatabase& TVelSession::MemoryDatabase() {
  // Created without the lock, so two threads must not make the first call on one session together.
  if (!FMemory) FMemory = new TVelDatabase(TVelDatabase::kMemoryDatabase);
  return *FMemory;
}

void TVelSession::Register(TVelDatabase* database) {
  std::lock_guard lock(gSessionsMutex);
  FDatabases.push_back(database);
}

void TVelSession::Unregister(TVelDatabase* database) {
  std::lock_guard lock(gSessionsMutex);
  std::erase(FDatabases, database);
}
