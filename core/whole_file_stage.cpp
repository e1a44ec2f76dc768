// The text of a save written in place while it is held by a lock file: written aside first, and
// put in place at the commit once the lock file is checked to be still this save's own (another
// save may take it from a save on another machine that runs long).
#include "core/whole_file.h"

#include "core/leftovers.h"
#include "core/message.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// An unnamed file for a text written aside in the folder `dir`, open to read and write, gone with
// its descriptor; on a system without unnamed files, one named as a copy still being made
// (`stem` and kSaving: a look for leftovers removes it) and unnamed at once. -1 when none can be
// made, errno set.
int stage_file(const std::string& dir, const std::string& stem) {
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string name = dir + "/" + stem + saves::kSaving + "XXXXXX";
        if ((fd = ::mkostemp(name.data(), O_CLOEXEC)) >= 0)
            ::unlink(name.c_str());
    }
    return fd;
}

} // namespace

// The text is written aside in the keep folder, beside the copy of the earlier text just made
// there: on the user's own disk, not in a folder for temporary files, which may be missing or
// small. The descriptor `fd` is the target, open to be
// written at the commit.
int WholeFile::open_staged(int fd) {
    const int stage = stage_file(saves::folder_of(keep_), saves::name_stem(target_));
    if (stage < 0) {
        const int err = staging_failed(errno != 0 ? errno : EIO);
        ::close(fd);
        return -err;
    }
    place_fd_ = fd;
    return stage;
}

int WholeFile::staging_failed(int err) {
    message(name_ + ": its new text could not be written aside in " + saves::shown(saves::folder_of(keep_)) +
            " (" + std::strerror(err) +
            "); this save wrote nothing - save again once that folder can take it");
    busy_ = true;
    return err;
}

// The stream's text (line end first for an append of an unended file) into the target: at its end
// for an append, else over it from its start, cut to its length. An append of nothing leaves it as
// it was. From the first byte written a failure gives the earlier text back.
int WholeFile::place_staged() {
    if (const int err = check_hold(); err != 0)
        return err;
    const int stage = out_->fd;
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
