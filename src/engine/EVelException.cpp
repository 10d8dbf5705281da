/*
 * Builds the engine's exceptions, with message texts and error codes kept in one place. The
 * functions in VelErrors return the exception and leave the throw to the caller. EVelException
 * adds a numeric code to EDatabaseError, so a handler for the base type catches both.
 */
#include "engine/EVelException.h"

// The text is stored twice: as a std::string for what(), and as the QString itself so that Qt code
// needs no conversion back.
EDatabaseError::EDatabaseError(const QString& message)
    : std::runtime_error(message.toStdString()), FMessage(message) {}

EVelException::EVelException(int nativeErrorCode, const QString& message)
    : EDatabaseError(message), FNativeErrorCode(nativeErrorCode) {}

namespace VelErrors {

EVelException IncorrectPassword() {
  return EVelException(VelError::IncorrectPassword,
                       QStringLiteral("Cannot open database - incorrect password"));
}

EVelException InvalidFileFormat(const QString& found, const QString& expected) {
  // Passing both values in one arg() call fills the markers in a single pass, so a '%2' inside the
  // signature found is left as it is.
  return EVelException(VelError::InvalidFileFormat,
                       QStringLiteral("Invalid file format. Found signature: '%1', expected: '%2'")
                           .arg(found, expected));
}

EVelException FileInUse(const QString& fileName) {
  return EVelException(VelError::FileInUse,
                       QStringLiteral("Error - database file %1 is in use.").arg(fileName));
}

EVelException DatabaseLocked() {
  return EVelException(VelError::DatabaseLocked, QStringLiteral("Database is locked"));
}

EVelException InvalidDatabaseFormat() {
  return EVelException(VelError::InvalidDatabaseFormat, QStringLiteral("Invalid database format"));
}

EVelException CannotOpenFile(const QString& fileName, int errorCode, const QString& errorMessage) {
  return EVelException(VelError::CannotOpenFile,
                       QStringLiteral("Cannot open file:'%1' Error code: %2. ErrorMessage: %3")
                           .arg(fileName)
                           .arg(errorCode)
                           .arg(errorMessage));
}

EVelException OperationFailed(const QString& operation, const QString& log) {
  return EVelException(VelError::OperationFailed,
                       QStringLiteral("Operation %1 failed: %2").arg(operation, log));
}

EDatabaseError FileDoesNotExist(const QString& fileName) {
  // Returns the base type, which has no native error code; a handler for EVelException alone does
  // not catch it.
  return EDatabaseError(QStringLiteral("Database file '%1' does not exist").arg(fileName));
}

}  // namespace VelErrors
