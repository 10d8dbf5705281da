#pragma once

#include <QString>

namespace qlx {

// The per-user folder where running instances meet: lock files and the
// sockets of the instance channel. It is the runtime location of the session
// (XDG_RUNTIME_DIR) with a subfolder of our own, created private to the user.
class RuntimeFolder {
 public:
  static constexpr QStringView kSubfolder = u"quillnest";

  // The folder for this user; created when missing. Ends without "/".
  static QString Default();
  // Creates AFolder (private to the user) when it is missing; returns it.
  static QString Ensure(const QString& AFolder);
};

}  // namespace qlx
