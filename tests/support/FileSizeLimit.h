#pragma once

#include <csignal>
#include <sys/resource.h>

// Lowers the largest file this process may write, the way a full disk stops
// a write part-way: writes beyond the limit fail with "File too large"
// instead of raising SIGXFSZ. The old limit comes back at destruction.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit lowered = FOld;
    lowered.rlim_cur = bytes;
    FApplied = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Applied() const { return FApplied; }

 private:
  rlimit FOld{};
  void (*FOldHandler)(int) = nullptr;
  bool FApplied = false;
};
