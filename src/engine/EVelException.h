#pragma once

#include <QString>
#include <stdexcept>

// Errors of the database layer. EDatabaseError is the run time's general
// database error (for example a missing file); EVelException is the engine's
// own error and carries a native error code.
class EDatabaseError : public std::runtime_error {
 public:
  explicit EDatabaseError(const QString& message);
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};

class EVelException : public EDatabaseError {
 public:
  EVelException(int nativeErrorCode, const QString& message);
  int NativeErrorCode() const { return FNativeErrorCode; }

 private:
  int FNativeErrorCode;
};

// Native error codes. The first group is tested by callers; the rest name
// further failures so that every error carries a distinct code.
namespace VelError {
constexpr int IncorrectPassword = 30445;
constexpr int InvalidFileFormat = 10470;
constexpr int FileInUse = 10462;
constexpr int DatabaseLocked = 20230;
constexpr int InvalidDatabaseFormat = 20237;
constexpr int CannotOpenFile = 30364;
constexpr int OperationFailed = 30456;

constexpr int DamagedPage = 20238;
constexpr int SqlError = 11949;
constexpr int ReadOnlyDatabase = 10262;
constexpr int DiskFull = 30372;
constexpr int IoError = 30366;
constexpr int Constraint = 11950;
constexpr int FieldNotFound = 11951;
constexpr int DatasetState = 11952;
constexpr int NotConnected = 11953;
constexpr int Cancelled = 11954;
constexpr int DamagedBlob = 20239;
}  // namespace VelError

// Factory functions for the errors whose texts are fixed.
namespace VelErrors {
EVelException IncorrectPassword();
EVelException InvalidFileFormat(const QString& found, const QString& expected);
EVelException FileInUse(const QString& fileName);
EVelException DatabaseLocked();
EVelException InvalidDatabaseFormat();
EVelException CannotOpenFile(const QString& fileName, int errorCode, const QString& errorMessage);
EVelException OperationFailed(const QString& operation, const QString& log);
EDatabaseError FileDoesNotExist(const QString& fileName);
}  // namespace VelErrors
