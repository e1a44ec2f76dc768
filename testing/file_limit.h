// A file-size limit for the life of the object: the process may write no more than `bytes` to
// any one file, so a write past it fails part-way (SIGXFSZ ignored: a failed write, not a
// signal). For tests of writers that must notice a file cut short.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit cut = old_;
        cut.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cut);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*old_handler_)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

} // namespace testsupport
