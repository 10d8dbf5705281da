#include "platform/x11/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 15000;

// Xvfb writes the display number and a line break to the -displayfd pipe
// once it is ready for clients; an empty result when it never does.
std::string ReadDisplayNumber(int AFd) {
  std::string number;
  pollfd ready{AFd, POLLIN, 0};
  char c = 0;
  while (poll(&ready, 1, kStartTimeoutMs) > 0 && read(AFd, &c, 1) == 1 && c != '\n') number += c;
  return c == '\n' ? number : std::string();
}

}  // namespace

XvfbServer::~XvfbServer() { Stop(); }

bool XvfbServer::Start() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  FPid = fork();
  if (FPid == 0) {
    close(pipeFds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    const std::string fd = std::to_string(pipeFds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "640x480x24",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  const std::string number = FPid > 0 ? ReadDisplayNumber(pipeFds[0]) : std::string();
  close(pipeFds[0]);
  if (number.empty()) {
    Stop();
    return false;
  }
  FDisplay = ":" + number;
  return true;
}

void XvfbServer::Stop() {
  if (FPid > 0) {
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  FPid = -1;
  FDisplay.clear();
}
