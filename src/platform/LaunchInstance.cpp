/*
 * Starts the program as a detached process and turns a failed start into an exception.
 */
#include "platform/LaunchInstance.h"

#include <QCoreApplication>
#include <QProcess>

namespace qlx {

void LaunchInstance(const QString& AFileName, bool AIsNew, const QString& AProgram) {
  QProcess process;
  process.setProgram(AProgram.isEmpty() ? QCoreApplication::applicationFilePath() : AProgram);
  QStringList arguments;
  if (AIsNew)
    arguments << QStringLiteral("/N");
  // Passed as a list element, so a name with spaces stays one argument.
  arguments << AFileName;
  process.setArguments(arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  if (!process.startDetached())
    throw ELaunchError(process.errorString().toStdString());
}

}  // namespace qlx
