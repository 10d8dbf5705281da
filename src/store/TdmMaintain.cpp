// Compaction, repair and password change of a closed notes file.

#include <QFileInfo>
#include <QStorageInfo>

#include "store/Tdm.h"

namespace {

// The rebuilt copy is written beside the file before it replaces it, so the
// volume must hold the file twice for a moment. A volume that cannot be
// asked counts as full.
bool HasRoomForCopy(const QString& AFileName) {
  const QFileInfo file(AFileName);
  const QStorageInfo volume(file.absolutePath());
  const qint64 available = volume.isValid() ? volume.bytesAvailable() : 0;
  return available >= file.size();
}

// Points the closed connection at the file for one rebuild and clears the
// name and password again afterwards, whatever happened: the caller opens
// the file again through the usual way.
class TRebuildTarget {
 public:
  TRebuildTarget(TVelDatabase& ADatabase, const QString& AFileName, const QString& APassword) : FDatabase(ADatabase) {
    FDatabase.SetDatabaseFileName(AFileName);
    FDatabase.SetPassword(APassword);
  }
  ~TRebuildTarget() {
    FDatabase.SetDatabaseFileName(QString());
    FDatabase.SetPassword(QString());
  }
  TRebuildTarget(const TRebuildTarget&) = delete;
  TRebuildTarget& operator=(const TRebuildTarget&) = delete;

 private:
  TVelDatabase& FDatabase;
};

}  // namespace

Tdm::TRebuildResult Tdm::CompactFile(const QString& AFileName, const QString& APassword) {
  if (!HasRoomForCopy(AFileName)) return TRebuildResult::NoDiskSpace;
  const TRebuildTarget target(VelDatabase, AFileName, APassword);
  return VelDatabase.CompactDatabase() ? TRebuildResult::Done : TRebuildResult::Stopped;
}

Tdm::TRebuildResult Tdm::RepairFile(const QString& AFileName, const QString& APassword, QString& ALog) {
  ALog.clear();
  if (!HasRoomForCopy(AFileName)) return TRebuildResult::NoDiskSpace;
  const TRebuildTarget target(VelDatabase, AFileName, APassword);
  return VelDatabase.RepairDatabase(ALog) ? TRebuildResult::Done : TRebuildResult::Stopped;
}

bool Tdm::ChangeFilePassword(const QString& AFileName, const QString& APassword, const QString& ANewPassword,
                             QString& ALog) {
  const TRebuildTarget target(VelDatabase, AFileName, APassword);
  try {
    return VelDatabase.ChangePassword(ANewPassword, ALog);
  } catch (const std::exception& error) {
    ALog = QString::fromUtf8(error.what());
    return false;
  }
}
