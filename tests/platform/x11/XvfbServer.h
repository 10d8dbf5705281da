#pragma once

#include <string>

#include <sys/types.h>

// A private X server for tests: Xvfb on a display number it picks itself
// among the free ones. Stopped by Stop or the destructor.
class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer();

  // Starts the server and waits until it accepts clients. False when Xvfb is
  // missing or does not come up.
  bool Start();
  void Stop();
  // ":N" once started.
  const std::string& Display() const { return FDisplay; }

 private:
  pid_t FPid = -1;
  std::string FDisplay;
};
