#pragma once

#include <QString>
#include <stdexcept>

namespace qlx {

// Raised when a separate instance cannot be started; what() is the system's
// reason.
class ELaunchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Starts the program again as a separate process on AFileName: the
// parameters are the file name, preceded by "/N" when AIsNew (create the
// file). The new process inherits no open files of ours (our lock
// descriptors are close-on-exec). AProgram defaults to this executable.
// Throws ELaunchError when the process cannot be started.
void LaunchInstance(const QString& AFileName, bool AIsNew, const QString& AProgram = QString());

}  // namespace qlx
