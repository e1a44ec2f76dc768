// The text of a save written in place while it is held by a lock file: written aside first, and
// put in place at the commit once the lock file is checked to be still this save's own (another
// save may take it from a save on another machine that runs long).
#include "core/whole_file.h"

#include "core/leftovers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// An unnamed file for a text written aside, open to read and write: in TMPDIR (else /tmp), gone
// with its descriptor. -1 when none can be made, errno set.
int stage_file() {
    const char* env = std::getenv("TMPDIR");
    const std::string dir = env != nullptr && *env != '\0' ? env : "/tmp";
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) { // a system without unnamed files
        std::string name = dir + "/.tree-ring-aside-XXXXXX";
        if ((fd = ::mkostemp(name.data(), O_CLOEXEC)) >= 0)
            ::unlink(name.c_str());
    }
    return fd;
}

} // namespace

// The descriptor `fd` is the target, open to be written; the stream writes the file aside.
int WholeFile::open_staged(int fd) {
    const int stage = stage_file();
    if (stage < 0) {
        const int err = errno != 0 ? errno : EIO;
        ::close(fd);
        return -err;
    }
    place_fd_ = fd;
    return stage;
}

// The stream's text (line end first for an append of an unended file) into the target: at its end
// for an append, else over it from its start, cut to its length. An append of nothing leaves it as
// it was. From the first byte written a failure gives the earlier text back.
int WholeFile::place_staged() {
    if (const int err = check_hold(); err != 0)
        return err;
    const int stage = ::fileno(f_);
    struct stat st {};
    if (::fstat(stage, &st) != 0)
        return errno;
    if (appended_ && (st.st_size == 0 || (line_end_ && st.st_size == (crlf_ ? 2 : 1))))
        return 0;
    wrote_in_place_ = true;
    if (!appended_ && ::lseek(place_fd_, 0, SEEK_SET) < 0)
        return errno;
    off_t size = 0;
    char last = '\n';
    bool reading = false;
    int err = saves::copy_text(stage, place_fd_, size, last, reading);
    if (err == 0 && !appended_ && ::ftruncate(place_fd_, size) != 0)
        err = errno;
    if (err == 0 && ::fsync(place_fd_) != 0 && errno != EINVAL)
        err = errno;
    return err;
}

} // namespace core
