// The opening of a save (WholeFile::open, open_alone): what the name leads to, whether this user
// may write it, the road it is written by with its lock taken, and the stream.
#include "core/whole_file.h"

#include "core/keep_folder.h"
#include "core/leftovers.h"
#include "core/message.h"
#include "core/save_access.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

constexpr int kHoldPollMs = 10;   // between two asks for a lock held by another save
constexpr int kMaxRelocks = 1000; // files the name is given meanwhile before the last is kept
constexpr int kLookWaitMs = 250;  // a save anew waits out a look for leftovers that holds the lock

} // namespace

using saves::beside_fits;
using saves::folder_writable;
using saves::follow_links;
using saves::writable;

int WholeFile::open(const std::string& name, bool append, bool crlf) {
    return open_as(name, append, crlf, append);
}

int WholeFile::open_alone(const std::string& name, bool append, bool crlf) {
    return open_as(name, append, crlf, true);
}

// Opens the file for one save, step by step: what the name leads to and what is there (a missing
// file held alone from this first look), whether this user may write it, the earlier file's
// state, the road it is written by (its lock taken), and the stream.
int WholeFile::open_as(const std::string& name, bool append, bool crlf, bool alone) {
    abandon();
    crlf_ = crlf;
    alone_ = alone;
    busy_ = false;
    name_ = name;
    left_.clear();
    struct stat st {};
    int fd = -1;
    int err = look(st);
    if (err == 0)
        err = may_open(st);
    if (err == 0) {
        take_state(st, append);
        err = open_road(st, fd);
    }
    return err != 0 ? err : start_stream(fd);
}

// Finds the file the name leads to (target_) and what is there (st; existed_). A missing file has
// no lock to take: a save held alone holds it by its lock file from this first look, and looks at
// it again once held (a save may have made it meanwhile: this one builds on it). 0, or the errno
// (nothing held then).
int WholeFile::look(struct stat& st) {
    int err = 0;
    target_ = follow_links(name_, err);
    if (err != 0)
        return err;
    existed_ = ::stat(target_.c_str(), &st) == 0;
    if (!existed_ && errno != ENOENT)
        return errno;
    if (!existed_ && alone_) {
        if ((err = folder_writable(target_)) != 0)
            return err;
        if ((err = hold_by_file()) != 0)
            return err;
        existed_ = ::stat(target_.c_str(), &st) == 0;
        if (!existed_ && errno != ENOENT) {
            err = errno;
            forget(true);
            return err;
        }
    }
    return 0;
}

// Whether this user may write the file found (st), or make it in its folder: 0, or the errno
// (EACCES, EISDIR, ...), the hold given up.
int WholeFile::may_open(const struct stat& st) {
    int err = 0;
    if ((existed_ && (err = writable(target_, st)) != 0) ||
        (!existed_ && (err = folder_writable(target_)) != 0)) {
        forget(true);
        return err;
    }
    return 0;
}

// Takes what the earlier file is (st), for the file that replaces it and for a failure to give
// back: its mode, owner, group and length, and whether this save appends to it.
void WholeFile::take_state(const struct stat& st, bool append) {
    mode_ = existed_ ? st.st_mode & 07777 : 0;
    uid_ = existed_ ? st.st_uid : 0;
    gid_ = existed_ ? st.st_gid : 0;
    temp_.clear();
    old_size_ = existed_ && S_ISREG(st.st_mode) ? st.st_size : -1;
    line_end_ = false;
    unchanged_ = false;
    appended_ = existed_ && append;
}

// Opens the descriptor this save writes (fd): a device or pipe as it is; a regular file or a new
// one beside the target or in place, its lock taken first. 0, or the errno (the hold given up).
int WholeFile::open_road(const struct stat& st, int& fd) {
    int err = 0;
    if (existed_ && !S_ISREG(st.st_mode)) {
        // A device or pipe is written as it is: there is nothing to put beside it or give back.
        way_ = Way::direct;
        fd = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) {
            err = errno != 0 ? errno : EIO;
            forget(true);
            return err;
        }
    } else {
        saves::tell_leftovers(saves::folder_of(target_), false);
        way_ = !existed_ || beside_fits(target_, st) ? Way::beside : Way::in_place;
        if (existed_ && (err = lock_target()) != 0) {
            forget(true);
            return err;
        }
        if ((fd = way_ == Way::beside ? open_beside(appended_) : open_in_place(appended_)) < 0) {
            forget(true);
            return -fd;
        }
    }
    return 0;
}

// The stream over the descriptor opened (fd), writing where it stands (it cuts nothing); an
// append's line end that ends the earlier last line goes first into it, and is taken back at the
// commit when nothing followed it. 0, or the errno (everything undone).
int WholeFile::start_stream(int fd) {
    f_ = saves::open_save_stream(fd, out_);
    if (f_ == nullptr) {
        const int err = errno != 0 ? errno : EIO;
        ::close(fd);
        active_ = true;
        abandon();
        return err;
    }
    active_ = true;
    if (line_end_)
        std::fputs(crlf_ ? "\r\n" : "\n", f_);
    return 0;
}

// Two saves of one file at once must not mix their texts: a save written in place, or one built
// on the file's earlier text, holds the file's lock alone (flock, exclusive) until it is done; a
// save beside it that writes the file anew shares it (two such saves each put a whole file in
// place, the later one last). A save that finds the lock held the other way waits up to
// kHoldWaitMs when built on the earlier text, else kLookWaitMs (a look for leftovers holds a
// file's lock for a moment), then is refused (EBUSY) and said; the file is left to the running
// save. A lock taken on a file the name no longer holds (a save replaced it meanwhile) is given
// up and taken on the file the name holds now, whose text is the one to build on. Where the
// system keeps no locks, or the file cannot be opened to lock, a save to be held alone holds it
// by its lock file (hold_by_file); so does a save anew where the system keeps no locks (else an
// append held by its lock file would put its text over the save's), and any save that finds a
// lock file there (another machine's, whose lock service this one's does not see) waits for it
// as for the lock. Every road through the wait meets its end. A lock refused for want of
// permission is said so (EACCES). An exclusive lock is asked on a descriptor open to read and
// write (the road in place reads and writes the file through it), as a network system lends one
// only so.
int WholeFile::lock_target() {
    const bool alone = alone_ || way_ == Way::in_place;
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(alone_ ? kHoldWaitMs : kLookWaitMs);
    for (int relocks = 0;;) {
        int fd = ::open(target_.c_str(), (alone ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK); // a file the user may not read
        if (fd < 0)
            return alone ? hold_by_file(alone_) : 0;
        if (saves::lock_file(fd, (alone ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            const int why = errno;
            if (why == EACCES || why == EPERM) {
                ::close(fd);
                message(name_ + ": may not be locked by this user for this save (" + std::strerror(why) +
                        "); this save wrote nothing - ask the file's owner for write permission, or save "
                        "under another name");
                busy_ = true;
                return EACCES;
            }
            if (why != EWOULDBLOCK &&
                why != EINTR) { // a system that keeps no locks (ENOLCK, ENOSYS, EOPNOTSUPP, ...)
                if (!alone) {   // a save anew: held by the lock file too, as an append there would be
                    target_lock_ = fd;
                    return hold_by_file(false);
                }
                ::close(fd);
                return hold_by_file(alone_);
            }
            ::close(fd);
            if (std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kHoldPollMs));
                continue;
            }
            message(name_ +
                    ": being written by another save (the file is locked); this save wrote nothing - save "
                    "again once that one is done");
            busy_ = true;
            return EBUSY;
        }
        struct stat held {};
        struct stat now {};
        if (::fstat(fd, &held) == 0 && ::stat(target_.c_str(), &now) == 0 &&
            (held.st_dev != now.st_dev || held.st_ino != now.st_ino) && ++relocks < kMaxRelocks) {
            ::close(fd);
            continue;
        }
        // What the file the lock is on is, should the name have been given another meanwhile.
        if (held.st_ino != 0) {
            mode_ = held.st_mode & 07777;
            uid_ = held.st_uid;
            gid_ = held.st_gid;
        }
        target_lock_ = fd;
        // A lock file there (a save of a file not there yet; a machine whose lock service does not
        // answer) is waited for as the lock would be.
        struct stat there {};
        return ::lstat(saves::lock_name(target_).c_str(), &there) == 0 ? hold_by_file(false, true) : 0;
    }
}

// The file's mode and owner are read again once held: another save may have replaced it meanwhile.
int WholeFile::hold_by_file(bool required, bool locked) {
    if (hold_.held())
        return 0;
    if (const int err = hold_.hold(target_, name_, required, kHoldWaitMs, busy_, locked);
        err != 0 || !hold_.held())
        return err;
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        mode_ = st.st_mode & 07777;
        uid_ = st.st_uid;
        gid_ = st.st_gid;
    }
    return 0;
}

int WholeFile::locked_rw() const {
    return target_lock_ >= 0 && (::fcntl(target_lock_, F_GETFL) & O_ACCMODE) == O_RDWR ? target_lock_ : -1;
}

int WholeFile::locked_readable() const {
    const int mode = target_lock_ >= 0 ? ::fcntl(target_lock_, F_GETFL) & O_ACCMODE : -1;
    return mode == O_RDWR || mode == O_RDONLY ? target_lock_ : -1;
}

// Opens the file beside the target: a new file as the system makes one in the folder; a file
// to replace an earlier one private until it is in place (its mode is given at finish); for an
// append, the earlier text copied into it first. Returns the descriptor, or -errno (nothing
// left beside the target).
int WholeFile::open_beside(bool append) {
    // The earlier text is read from the file the lock is on.
    int src = -1;
    if (append && locked_readable() >= 0)
        src = ::fcntl(locked_readable(), F_DUPFD_CLOEXEC, 0);
    else if (append)
        src = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
    if (append && src < 0)
        return -(errno != 0 ? errno : EACCES); // its earlier text is needed to write it whole
    const int fd = saves::make_beside(target_, temp_, existed_ ? 0600 : 0666);
    if (fd < 0) {
        const int err = errno != 0 ? errno : EIO;
        if (src >= 0)
            ::close(src);
        return -err;
    }
    lock_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0); // the file stays locked until it took its name
    if (src < 0)
        return fd;
    // The earlier text, through a buffer, its last byte noted.
    char last = '\n';
    off_t copied = 0;
    bool reading = false;
    const int err = saves::copy_text(src, fd, copied, last, reading);
    ::close(src);
    if (err != 0) {
        ::close(fd);
        ::unlink(temp_.c_str());
        temp_.clear();
        return -err;
    }
    old_size_ = copied;
    line_end_ = copied > 0 && last != '\n' && last != '\r';
    return fd;
}

// Opens the target itself, its earlier text first copied to the keep folder (keep_copy): an
// append at its end (cut back on failure), its last line ended as beside; a text written anew
// over it from its start. The earlier text is never held in memory: a failure gives it back
// from the copy. A file that cannot be read is refused (EACCES). The file is read and written
// through the descriptor its lock is on, so that it is the file locked. Returns the descriptor
// or -errno.
int WholeFile::open_in_place(bool append) {
    const int held = locked_rw();
    const int src =
        held >= 0 ? ::fcntl(held, F_DUPFD_CLOEXEC, 0) : ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
    if (src < 0)
        return -(errno != 0 ? errno : EACCES);
    // A file that cannot be read is refused here, unsaid (the caller's error box tells it); a copy
    // that cannot be made is said by keep_copy, which is then the one text (busy()), unless the
    // failure may have been a read part-way (EIO).
    char first = 0;
    if (::pread(src, &first, 1, 0) < 0) {
        const int err = errno != 0 ? errno : EIO;
        ::close(src);
        return -err;
    }
    saves::KeptCopy kept;
    const int err = saves::keep_copy(name_, target_, src, kept);
    ::close(src);
    if (err != 0) {
        busy_ = err != EIO;
        return -err;
    }
    keep_ = kept.path;
    keep_lock_ = kept.lock;
    old_size_ = kept.size;
    line_end_ = append && kept.size > 0 && kept.last != '\n' && kept.last != '\r';
    int fd = -1;
    if (held < 0) {
        fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | (append ? O_APPEND : 0));
        if (fd < 0)
            return -(errno != 0 ? errno : EIO);
    } else {
        // A second descriptor of the one locked, at the file's end for an append, else at its start.
        fd = ::fcntl(held, F_DUPFD_CLOEXEC, 0);
        if (fd < 0 || (append && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_APPEND) != 0) ||
            ::lseek(fd, 0, append ? SEEK_END : SEEK_SET) < 0) {
            const int err = errno != 0 ? errno : EIO;
            if (fd >= 0)
                ::close(fd);
            return -err;
        }
    }
    if (!hold_.held()) {
        wrote_in_place_ = true;
        return fd;
    }
    return open_staged(fd);
}

} // namespace core
