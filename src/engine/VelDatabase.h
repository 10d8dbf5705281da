#pragma once

#include "engine/VelTypes.h"

#include <QString>
#include <functional>
#include <memory>

class VelConnection;

// The engine's database object: one connection to one database file.
//
// Opening read-only shares the file with other readers; a writable
// connection holds the file for this process alone (other programs can
// neither read nor write it meanwhile), while up to MaxConnections
// connections of this process may use it together.
class TVelDatabase {
 public:
  using TPasswordEvent = std::function<void(TVelDatabase& Sender, bool& Continue)>;
  using TNotifyEvent = std::function<void(TVelDatabase& Sender)>;
  using TProgressEvent = std::function<void(TVelDatabase& Sender, int PercentDone, bool& Continue)>;

  static constexpr int kMemoryDatabase = 1;

  TVelDatabase();
  ~TVelDatabase();
  TVelDatabase(const TVelDatabase&) = delete;
  TVelDatabase& operator=(const TVelDatabase&) = delete;

  // Properties.
  const QString& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const QString& value);
  const QString& DatabaseFileName() const { return FDatabaseFileName; }
  void SetDatabaseFileName(const QString& value);
  const QString& Password() const { return FPassword; }
  void SetPassword(const QString& value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool Exclusive() const { return FExclusive; }
  void SetExclusive(bool value) { FExclusive = value; }
  bool MultiUser() const { return FMultiUser; }
  void SetMultiUser(bool value) { FMultiUser = value; }
  int MaxConnections() const { return FMaxConnections; }
  void SetMaxConnections(int value) { FMaxConnections = value; }
  bool SilentMode() const { return FSilentMode; }
  void SetSilentMode(bool value) { FSilentMode = value; }
  const QString& SessionName() const { return FSessionName; }
  void SetSessionName(const QString& value);
  TVelCryptoAlgorithm CryptoAlgorithm() const { return FCryptoAlgorithm; }
  void SetCryptoAlgorithm(TVelCryptoAlgorithm value) { FCryptoAlgorithm = value; }
  int PageSize() const { return FPageSize; }
  void SetPageSize(int value) { FPageSize = value; }
  int PageCountInExtent() const { return FPageCountInExtent; }
  void SetPageCountInExtent(int value) { FPageCountInExtent = value; }
  bool Connected() const;
  void SetConnected(bool value);
  static QString CurrentVersion();
  // Throws what opening AFileName would throw when the file is missing or
  // holds no database of this engine, without opening or locking it.
  static void CheckDatabaseFile(const QString& AFileName);

  // Events.
  TPasswordEvent OnPassword;
  TNotifyEvent BeforeRepair, AfterRepair, BeforeCompact, AfterCompact;
  TProgressEvent OnRepairProgress, OnCompactProgress;

  // Operations.
  void Open();
  void Close();
  // Creates an empty database file at DatabaseFileName (enciphered when
  // Password is set). Fails when the file exists.
  void CreateDatabase();
  bool TableExists(const QString& TableName);
  void StartTransaction();
  void Commit(bool DoFlushBuffers = true);
  void Rollback();
  bool InTransaction() const;
  bool CompactDatabase();
  bool RepairDatabase(QString& Log);
  bool ChangePassword(const QString& NewPassword, QString& Log);
  void MakeExecutableDatabase(const QString& ExeStubFileName, const QString& ExeDbFileName);

  // Position of the database inside its file (0 unless appended to other data).
  qint64 HeaderOffset() const { return FHeaderOffset; }
  bool IsEncrypted() const { return FEncrypted; }

  // The engine's connection; for datasets of this engine.
  VelConnection& Connection();
  bool IsMemory() const { return FIsMemory; }

 private:
  friend class TVelSession;
  explicit TVelDatabase(int memoryTag);
  void OpenFile();
  void OpenMemory();
  bool Rebuild(const QString& operation, const QByteArray& newPassword, bool tolerateErrors,
               const TNotifyEvent& before, const TProgressEvent& progress, const TNotifyEvent& after,
               QString& log);

  QString FDatabaseName;
  QString FDatabaseFileName;
  QString FPassword;
  QString FSessionName = QStringLiteral("Default");
  bool FReadOnly = false;
  bool FExclusive = false;
  bool FMultiUser = false;
  bool FSilentMode = false;
  int FMaxConnections = 500;
  TVelCryptoAlgorithm FCryptoAlgorithm = craRijndael_128;
  int FPageSize = 4096;
  int FPageCountInExtent = 8;
  bool FIsMemory = false;
  bool FEncrypted = false;
  qint64 FHeaderOffset = 0;
  QString FLockedPath;   // canonical path registered with the file locks
  bool FLockedWritable = false;
  std::unique_ptr<VelConnection> FConnection;
};
