#include "core/whole_file.h"

#include "core/keep_folder.h"
#include "core/leftovers.h"
#include "core/message.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace core {

namespace {

constexpr int kMaxLinks = 40;                 // links followed before a chain counts as a loop (ELOOP)
constexpr std::size_t kMaxLinkText = 1 << 20; // a link's text longer than this is no path (ENAMETOOLONG)
constexpr int kHoldPollMs = 10;               // between two asks for a lock held by another save
constexpr int kMaxRelocks = 1000;             // files the name is given meanwhile before the last is kept
constexpr int kLookWaitMs = 250; // a save anew waits out a look for leftovers that holds the lock

// Whether an errno says the folder's system does not do the call at all ("not implemented", "not
// supported"), as FUSE file systems and network mounts answer for what they do not keep.
bool unsupported(int err) { return err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP; }

// Whether link's errno says the folder's system keeps no second names (FAT or exFAT disks,
// through FUSE or not; sftp and SMB mounts): the file then takes its name by a rename.
bool no_second_names(int err) { return unsupported(err) || err == EPERM || err == EMLINK || err == EXDEV; }

// Whether an errno of fchmod or fchown says the file cannot be given that mode or owner here (a
// system that keeps none; an owner or group this user may not give): what is lost is said, the
// save goes on. Any other errno refuses the save.
bool keeps_none(int err) { return unsupported(err) || err == EPERM || err == EINVAL; }

// The disks (device ids) already said in this run to keep no mode. Such a disk (FAT, exFAT) shows
// every file with one mode of its own, so the loss is said at the first save onto it only.
std::mutex modes_said_lock;
std::set<dev_t> modes_said;

// Whether the loss of a mode on the disk `dev` is still to be said in this run (and now is).
bool mode_loss_to_say(dev_t dev) {
    const std::lock_guard<std::mutex> hold(modes_said_lock);
    return modes_said.insert(dev).second;
}

// Whether renameat2's errno says the folder's system does no rename that never replaces (older
// kernels, some network and FUSE systems): the name is then looked at before a plain rename.
bool no_rename_new(int err) { return unsupported(err) || err == EINVAL; }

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

// The file a chain of symbolic links ends at (the path itself when it is no link); err gets
// ELOOP for a chain too long, or the errno of a link that cannot be read.
std::string follow_links(const std::string& path, int& err) {
    err = 0;
    std::string p = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        // The size a link reports may fall short of its text (the system's own links report 0
        // or 64, and a link may change meanwhile): a text that fills the buffer may be cut, so
        // it is read again into one twice as large.
        std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t got = 0;
        while ((got = ::readlink(p.c_str(), to.data(), to.size())) >= 0 &&
               static_cast<std::size_t>(got) == to.size()) {
            if (to.size() > kMaxLinkText) {
                err = ENAMETOOLONG;
                return p;
            }
            to.resize(2 * to.size());
        }
        if (got < 0) {
            err = errno;
            return p;
        }
        to.resize(static_cast<std::size_t>(got));
        p = !to.empty() && to[0] == '/' ? to : saves::folder_of(p) + "/" + to;
    }
    err = ELOOP;
    return p;
}

// The name of the group with this number, else the number.
std::string group_name(gid_t gid) {
    struct group gr {};
    struct group* found = nullptr;
    char buf[4096];
    return ::getgrgid_r(gid, &gr, buf, sizeof buf, &found) == 0 && found != nullptr ? found->gr_name
                                                                                    : std::to_string(gid);
}

// Whether this user may give a file the group `gid`: root, or a member of it.
bool may_give_group(gid_t gid) {
    if (::geteuid() == 0 || ::getegid() == gid)
        return true;
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(n > 0 ? n : 0));
    if (n <= 0 || ::getgroups(n, groups.data()) < 0)
        return false;
    for (const gid_t g : groups)
        if (g == gid)
            return true;
    return false;
}

// 0 when the existing file st may be written, else EACCES: no write permission for this user,
// or marked read-only for every user (refused even where the system would allow it).
int writable(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (::access(path.c_str(), W_OK) != 0)
        return errno != 0 ? errno : EACCES;
    return (st.st_mode & 0222) == 0 ? EACCES : 0;
}

// 0 when a new file may be made in the folder of `path`, else the errno.
int folder_writable(const std::string& path) {
    const std::string dir = saves::folder_of(path);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    return ::access(dir.c_str(), W_OK | X_OK) != 0 ? errno : 0;
}

// Whether a file written beside the existing file `path` (st) could take its name and keep
// its group: its folder takes a new file, it is not a sticky folder where the file is another
// user's (the system refuses that rename to all but the owners of the file and the folder), and
// this user may give the new file the earlier file's group (a user in no group of the file, who
// may write it by an access list, could not: the file is then written in place, which keeps it).
bool beside_fits(const std::string& path, const struct stat& st) {
    if (folder_writable(path) != 0 || !may_give_group(st.st_gid))
        return false;
    struct stat dir {};
    if (::stat(saves::folder_of(path).c_str(), &dir) != 0)
        return false;
    const uid_t me = ::geteuid();
    return (dir.st_mode & S_ISVTX) == 0 || me == 0 || st.st_uid == me || dir.st_uid == me;
}

// Copies the extended attributes of the file `from` (user attributes, access lists and the
// like) to the open file `to`; an access list the new file got from its folder but the earlier
// file did not have is taken off again. Returns what could not be kept, to tell the user ("":
// everything).
std::string copy_attributes(const std::string& from, int to) {
    constexpr const char* kAcl = "system.posix_acl_access";
    std::string lost;
    const auto lose = [&lost](const std::string& what) { lost += (lost.empty() ? "" : ", ") + what; };
    const auto none = [] { return unsupported(errno) || errno == ENODATA; };
    std::string names;
    ssize_t size = 0;
    for (int tries = 0; tries < 3; ++tries) {
        size = ::listxattr(from.c_str(), nullptr, 0);
        if (size <= 0)
            break;
        names.resize(static_cast<std::size_t>(size));
        size = ::listxattr(from.c_str(), names.data(), names.size());
        if (size >= 0 || errno != ERANGE)
            break;
    }
    if (size < 0 && !none())
        return "its extended attributes (unreadable)";
    bool acl = false;
    for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size);) {
        const std::string key = names.c_str() + at;
        at += key.size() + 1;
        acl = acl || key == kAcl;
        std::string value;
        ssize_t len = ::getxattr(from.c_str(), key.c_str(), nullptr, 0);
        if (len >= 0) {
            value.resize(static_cast<std::size_t>(len));
            len = ::getxattr(from.c_str(), key.c_str(), value.data(), value.size());
        }
        if (len < 0) {
            if (errno != ENODATA) // ENODATA: taken off meanwhile
                lose(key);
            continue;
        }
        if (::fsetxattr(to, key.c_str(), value.data(), static_cast<std::size_t>(len), 0) != 0)
            lose(key);
    }
    if (!acl && ::fremovexattr(to, kAcl) != 0 && !none())
        lose("no access list (the folder's default one stays)");
    return lost;
}

} // namespace

WholeFile::WholeFile(WholeFile&& o) noexcept { *this = std::move(o); }

WholeFile& WholeFile::operator=(WholeFile&& o) noexcept {
    if (this != &o) {
        abandon();
        // What the other one's abandon would act on is taken from it outright (a moved-from string
        // need not be empty): it must never remove a file beside the target or a kept copy now ours.
        name_ = std::move(o.name_);
        target_ = std::move(o.target_);
        temp_ = std::exchange(o.temp_, std::string());
        f_ = std::exchange(o.f_, nullptr);
        way_ = o.way_;
        active_ = std::exchange(o.active_, false);
        appended_ = o.appended_;
        existed_ = o.existed_;
        line_end_ = o.line_end_;
        crlf_ = o.crlf_;
        unchanged_ = o.unchanged_;
        alone_ = o.alone_;
        busy_ = o.busy_;
        old_size_ = o.old_size_;
        mode_ = o.mode_;
        uid_ = o.uid_;
        gid_ = o.gid_;
        left_ = std::exchange(o.left_, std::string());
        lock_ = std::exchange(o.lock_, -1);
        target_lock_ = std::exchange(o.target_lock_, -1);
        keep_ = std::exchange(o.keep_, std::string());
        keep_lock_ = std::exchange(o.keep_lock_, -1);
        hold_ = std::move(o.hold_);
        place_fd_ = std::exchange(o.place_fd_, -1);
        wrote_in_place_ = std::exchange(o.wrote_in_place_, false);
    }
    return *this;
}

WholeFile::~WholeFile() { abandon(); }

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
    f_ = ::fdopen(fd, "w");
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
        return ::lstat(saves::lock_name(target_).c_str(), &there) == 0 ? hold_by_file(false) : 0;
    }
}

// The file's mode and owner are read again once held: another save may have replaced it meanwhile.
int WholeFile::hold_by_file(bool required) {
    if (hold_.held())
        return 0;
    if (const int err = hold_.hold(target_, name_, required, kHoldWaitMs, busy_); err != 0 || !hold_.held())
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
    // Held by a lock file, which another save may take from a save on another machine that runs
    // long: the text is written aside, and put in place at the commit once the hold is checked.
    const int stage = stage_file();
    if (stage < 0) {
        const int err = errno != 0 ? errno : EIO;
        ::close(fd);
        return -err;
    }
    place_fd_ = fd;
    return stage;
}

int WholeFile::finish() {
    if (f_ == nullptr)
        return active_ ? 0 : EBADF;
    errno = 0;
    int err = 0;
    if (std::fflush(f_) != 0 || std::ferror(f_))
        err = errno != 0 ? errno : EIO;
    if (place_fd_ >= 0) { // written aside: put in place now, while the hold is still this save's
        if (err == 0)
            err = place_staged();
        if (std::fclose(f_) != 0 && err == 0)
            err = errno != 0 ? errno : EIO;
        f_ = nullptr;
        return err;
    }
    const int fd = ::fileno(f_);
    struct stat st {};
    if (err == 0 && ::fstat(fd, &st) != 0)
        err = errno;
    if (err == 0 && line_end_ && st.st_size == old_size_ + (crlf_ ? 2 : 1)) {
        // Only the line end added at open was written: the file is left as it was.
        if (way_ == Way::beside)
            unchanged_ = true;
        else if (::ftruncate(fd, old_size_) != 0)
            err = errno;
    } else if (err == 0 && appended_ && way_ == Way::beside && st.st_size == old_size_) {
        unchanged_ = true;
    }
    if (err == 0 && way_ == Way::in_place && !appended_) {
        // A text shorter than the earlier one leaves no earlier bytes after it.
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        if (end < 0 || (end < st.st_size && ::ftruncate(fd, end) != 0))
            err = errno != 0 ? errno : EIO;
    }
    if (err == 0 && way_ == Way::beside && existed_ && !unchanged_) {
        // The earlier file's owner where the system allows it, else its group where this user
        // may give it; then its mode (a change of owner clears the set-id bits, which the mode
        // then gives back) and its attributes. A file left to this user keeps no set-user or
        // set-group bit of a file that was another's.
        // What cannot be kept is said (open takes the road in place where it sees beforehand
        // that the group could not be given).
        mode_t mode = mode_;
        std::string lost;
        // A disk that keeps no mode or owner (FAT through FUSE answers "not implemented") loses
        // them: said, not a reason to refuse the save.
        if (saves::own_file(fd, uid_, gid_) != 0) {
            mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
            if (!keeps_none(errno))
                err = errno;
            else if (saves::own_file(fd, static_cast<uid_t>(-1), gid_) != 0) {
                if (!keeps_none(errno))
                    err = errno;
                else if (::fstat(fd, &st) == 0 && st.st_gid != gid_)
                    lost = "its group " + group_name(gid_) + " (now " + group_name(st.st_gid) + ")";
            }
        }
        if (err == 0 && saves::mode_file(fd, mode) != 0) {
            if (!keeps_none(errno))
                err = errno;
            else if (const int why = errno; mode_loss_to_say(st.st_dev)) {
                char was[16];
                std::snprintf(was, sizeof was, "%04o", static_cast<unsigned>(mode));
                lost += std::string(lost.empty() ? "" : "; ") + "its mode " + was +
                        " (the disk keeps none: " + std::strerror(why) + "; not said again for this disk)";
            }
        }
        if (err == 0)
            if (const std::string attrs = copy_attributes(target_, fd); !attrs.empty())
                lost += (lost.empty() ? "" : "; ") + attrs;
        if (err == 0 && !lost.empty())
            message(name_ + ": could not keep " + lost);
    }
    if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    if (std::fclose(f_) != 0 && err == 0)
        err = errno != 0 ? errno : EIO;
    f_ = nullptr;
    return err;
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

int WholeFile::commit() { return commit_together({this}); }

// A save whose lock file another save took (judged stale, or moved aside while two saves took a
// stale one) no longer holds the file alone: the other may be writing it, so this one is not put
// in place.
int WholeFile::check_hold() {
    if (own_hold())
        return 0;
    message(name_ + ": its lock file " + saves::shown(hold_.path()) +
            " was taken by another save while this one wrote it; this save wrote nothing - save again");
    busy_ = true;
    return EBUSY;
}

// A new file held alone takes its name only where no other save made it meanwhile (a second name,
// made only where none is), so that it never replaces a text it was not built on. On a system
// that keeps no second names it takes it by a rename that never replaces a file (renameat2,
// RENAME_NOREPLACE), which vfat, exFAT and many FUSE systems do; its lock file, held since its
// first look, keeps out every other save built on the file. Only where the disk does no such
// rename is the name looked at, then taken by a plain rename (a file another program puts there
// between the two is replaced: such a disk offers nothing closer). 0, or the errno (EBUSY, said,
// for a file made meanwhile).
int WholeFile::make_new() {
    if (saves::link_file(temp_.c_str(), target_.c_str()) == 0) {
        ::unlink(temp_.c_str());
        return 0;
    }
    if (no_second_names(errno)) {
        if (saves::rename_new(temp_.c_str(), target_.c_str()) == 0)
            return 0;
        if (no_rename_new(errno)) {
            struct stat st {};
            if (::lstat(target_.c_str(), &st) != 0) {
                if (errno != ENOENT)
                    return errno;
                return ::rename(temp_.c_str(), target_.c_str()) == 0 ? 0 : errno != 0 ? errno : EIO;
            }
            errno = EEXIST;
        }
    }
    if (errno == EEXIST) {
        message(name_ +
                ": made by another save while this one wrote it; this save wrote nothing - save again "
                "to add to it");
        busy_ = true;
        return EBUSY;
    }
    return errno != 0 ? errno : EIO;
}

void WholeFile::give_back() {
    const int held = locked_rw();
    const int fd =
        held >= 0 ? ::fcntl(held, F_DUPFD_CLOEXEC, 0) : ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    bool back = fd >= 0;
    if (back && !appended_)
        back = saves::copy_back(keep_, fd);
    if (back)
        back = ::ftruncate(fd, old_size_) == 0 && (::fsync(fd) == 0 || errno == EINVAL);
    if (fd >= 0)
        ::close(fd);
    if (!back)
        left_ = name_ +
                ": could not be given back its earlier text, which it may hold in part; the earlier text is "
                "kept in " +
                saves::shown(keep_);
}

void WholeFile::abandon() {
    if (f_ != nullptr)
        std::fclose(f_);
    f_ = nullptr;
    if (active_) {
        if (!temp_.empty())
            ::unlink(temp_.c_str());
        else if (way_ == Way::in_place && old_size_ >= 0 && wrote_in_place_)
            give_back();
    }
    forget(left_.empty());
}

// Ends the use of the files kept beside and in the keep folder, and the lock on the target; the
// copy of the earlier text is removed when `drop_keep` (the file holds the new text or its
// earlier text whole).
void WholeFile::forget(bool drop_keep) {
    active_ = false;
    line_end_ = false;
    temp_.clear();
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
    if (drop_keep && !keep_.empty())
        ::unlink(keep_.c_str());
    keep_.clear();
    if (keep_lock_ >= 0)
        ::close(keep_lock_);
    keep_lock_ = -1;
    if (target_lock_ >= 0)
        ::close(target_lock_);
    target_lock_ = -1;
    if (place_fd_ >= 0)
        ::close(place_fd_);
    place_fd_ = -1;
    wrote_in_place_ = false;
    // Removed only while it is still the one this save made: a save on another machine that ran
    // past kStaleHoldS may have had it taken, and the name may now hold the taker's lock file.
    hold_.give_up();
}

std::string WholeFile::left_text() const { return left_.empty() ? kept_text(name_, existed_) : left_; }

namespace {

// A copy of the earlier file `target` beside it under a name of the earlier files' kind, with
// its mode and owner where the disk keeps them, flushed: what gives it back where the disk
// keeps no second names. `lock` keeps the copy's descriptor (locked: a look for leftovers passes
// it over) until the set is in place. 0, or the errno (nothing left beside).
int keep_copy_beside(const std::string& target, std::string& name, int& lock) {
    const int fd = saves::make_beside(target, name, 0600, saves::kEarlier);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    const int src = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    off_t size = 0;
    char last = '\n';
    bool reading = false;
    int err = src < 0 ? errno : saves::copy_text(src, fd, size, last, reading);
    if (src >= 0)
        ::close(src);
    if (err == 0) {
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) {
            saves::own_file(fd, st.st_uid, st.st_gid); // as far as this user and the disk may
            saves::mode_file(fd, st.st_mode & 07777);
        }
        if (::fsync(fd) != 0 && errno != EINVAL)
            err = errno;
    }
    if (err != 0) {
        ::close(fd);
        ::unlink(name.c_str());
        name.clear();
        return err;
    }
    lock = fd;
    return 0;
}

} // namespace

// The files of one commit_together, put in place step by step: each finished and its hold
// checked; the earlier files kept meanwhile (a second name, else a copy beside, else put in place
// last); the new files put in place in that order; on a failure those put in place given back;
// then the names kept meanwhile removed and each file ended (forgotten, or abandoned on failure).
class Together {
  public:
    explicit Together(const std::vector<WholeFile*>& files)
        : files_(files), backup_(files.size()), backup_lock_(files.size(), -1) {}
    int finish_all();
    int keep_earlier();
    int put_in_place();
    void give_back_placed();
    void end(int err);

  private:
    using Way = WholeFile::Way;
    // Whether w takes its name by a rename of the file beside it.
    static bool renamed(const WholeFile& w) { return w.way_ == Way::beside && !w.unchanged_; }
    int second_name(std::size_t i);

    const std::vector<WholeFile*>& files_;
    std::vector<std::string> backup_; // each earlier file's second name or copy beside ("": none)
    std::vector<int> backup_lock_;    // open on it, locked: a look for leftovers passes it over
    std::vector<std::size_t> order_;  // the order the files are put in place
    std::size_t placed_ = 0;          // how many of them are in place
};

// Flushes, syncs and closes every file (all of them, whatever one meets), then checks that each
// still holds its file alone. 0, or the first errno.
int Together::finish_all() {
    int err = 0;
    for (WholeFile* w : files_)
        if (const int e = w->finish(); e != 0 && err == 0)
            err = e;
    for (WholeFile* w : files_)
        if (err == 0)
            err = w->check_hold();
    return err;
}

// Gives the earlier file of files_[i] a second name (a hard link) beside it, tried under a few
// fresh names; its second name stays empty where the folder's system keeps none. 0, or the errno.
int Together::second_name(std::size_t i) {
    const WholeFile& w = *files_[i];
    for (int tries = 0; tries < 20 && backup_[i].empty(); ++tries) {
        std::string name;
        const int fd = saves::make_beside(w.target_, name, 0600, saves::kEarlier);
        if (fd < 0)
            return errno;
        ::unlink(name.c_str());
        ::close(fd);
        if (saves::link_file(w.target_.c_str(), name.c_str()) == 0) {
            backup_[i] = name;
            // Shared, as the target's own lock (one file under two names): either marks the
            // second name in use for the look for leftovers, until the set is in place.
            if ((backup_lock_[i] = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) >= 0)
                ::flock(backup_lock_[i], LOCK_SH | LOCK_NB);
        } else if (no_second_names(errno))
            return 0;
        else if (errno != EEXIST)
            return errno;
    }
    return 0;
}

// The earlier files stay reachable until every new one is in place, so that a rename that fails
// can give them back: under a second name; where the folder's system keeps none (EPERM and the
// like), one such file is put in place last (a failure there leaves it as it was) and any others
// are kept by a copy beside them (a full disk refuses the set here, before any is put in place).
// Sets the order the files are put in place. 0, or the errno.
int Together::keep_earlier() {
    int err = 0;
    std::vector<std::size_t> last;
    for (std::size_t i = 0; i < files_.size() && err == 0; ++i) {
        const WholeFile& w = *files_[i];
        if (files_.size() == 1 || !renamed(w) || !w.existed_) {
            order_.push_back(i);
            continue;
        }
        err = second_name(i);
        (backup_[i].empty() ? last : order_).push_back(i);
    }
    for (std::size_t k = 0; k + 1 < last.size() && err == 0; ++k) {
        const std::size_t i = last[k];
        if (!renamed(*files_[i]) || !files_[i]->existed_)
            continue;
        err = keep_copy_beside(files_[i]->target_, backup_[i], backup_lock_[i]);
        if (err == 0)
            order_.push_back(i);
    }
    std::erase_if(last, [this](std::size_t i) { return !backup_[i].empty(); });
    order_.insert(order_.end(), last.begin(), last.end());
    return err;
}

// Puts the new files in place in order: a new file held alone only where no other save made it
// meanwhile (make_new), any other by a rename over its earlier file; an append of nothing leaves
// its target as it is. Stops at the first that fails. 0, or its errno.
int Together::put_in_place() {
    for (; placed_ < order_.size(); ++placed_) {
        WholeFile& w = *files_[order_[placed_]];
        int err = 0;
        if (renamed(w) && w.alone_ && !w.existed_)
            err = w.make_new();
        else if (renamed(w) && ::rename(w.temp_.c_str(), w.target_.c_str()) != 0)
            err = errno != 0 ? errno : EIO;
        if (err != 0)
            return err;
        if (w.unchanged_)
            ::unlink(w.temp_.c_str());
        w.temp_.clear();
    }
    return 0;
}

// After a failure, gives back the earlier files of those put in place (files written in place get
// their earlier text back when abandoned) and removes the new ones; what could not be is said in
// the file's left_text().
void Together::give_back_placed() {
    for (std::size_t k = 0; k < placed_; ++k) {
        const std::size_t i = order_[k];
        WholeFile& w = *files_[i];
        if (!renamed(w))
            continue;
        if (!backup_[i].empty()) {
            if (::rename(backup_[i].c_str(), w.target_.c_str()) == 0)
                backup_[i].clear();
            else
                w.left_ = w.name_ + ": holds the new text; the earlier file is kept as " + backup_[i];
        } else if (!w.existed_) {
            if (::unlink(w.target_.c_str()) != 0)
                w.left_ = w.name_ + ": holds the new text, which could not be removed";
        } else {
            w.left_ = w.name_ + ": holds the new text; the earlier file could not be kept";
        }
        w.active_ = false;
    }
}

// Removes the names the earlier files were kept under and ends each file: abandoned after a
// failure `err`, else its folder flushed to the disk and the file forgotten, and where it was
// written anew whole, any copy a save of it cut short kept is removed (this text is later).
void Together::end(int err) {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        WholeFile& w = *files_[i];
        // A second name still standing after a failed give-back is the only copy of the earlier
        // file and stays (its name said).
        if (!backup_[i].empty() && (err == 0 || w.left_.empty()))
            ::unlink(backup_[i].c_str());
        if (backup_lock_[i] >= 0)
            ::close(backup_lock_[i]);
        if (err != 0) {
            w.abandon();
            continue;
        }
        saves::sync_folder(w.target_);
        const bool anew = w.way_ != Way::direct && !w.appended_;
        const std::string name = w.name_, target = w.target_;
        w.forget(true);
        if (anew)
            saves::drop_superseded(name, target);
    }
}

int commit_together(const std::vector<WholeFile*>& files) {
    Together set(files);
    int err = set.finish_all();
    if (err == 0)
        err = set.keep_earlier();
    if (err == 0)
        err = set.put_in_place();
    if (err != 0)
        set.give_back_placed();
    set.end(err);
    return err;
}

std::string kept_text(const std::string& name, bool existed) {
    return name + (existed ? ": the earlier file is kept" : ": nothing was written");
}

int may_write(const std::string& name, bool append) {
    int err = 0;
    const std::string target = follow_links(name, err);
    if (err != 0)
        return err;
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return errno == ENOENT ? folder_writable(target) : errno;
    if ((err = writable(target, st)) != 0)
        return err;
    // A regular file appended to, or written anew where no file can be put beside it (written in
    // place, its earlier text kept first), needs its earlier text: it must be readable.
    if (!S_ISREG(st.st_mode) || (!append && beside_fits(target, st)))
        return 0;
    return ::access(target.c_str(), R_OK) != 0 ? (errno != 0 ? errno : EACCES) : 0;
}

int write_whole(const std::string& name, std::string_view text, bool append, bool& existed) {
    WholeFile f;
    const int err = f.open(name, append);
    existed = f.existed();
    if (err != 0)
        return f.busy() ? EBUSY : err;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), f.stream()) != text.size()) {
        const int e = errno != 0 ? errno : EIO;
        f.abandon();
        return e;
    }
    const int done = f.commit();
    return done != 0 && f.busy() ? EBUSY : done;
}

int append_line(const std::string& name, const std::string& line) {
    bool existed = false;
    return write_whole(name, line + "\n", true, existed);
}

bool last_line_unended(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        ssize_t got = 0;
        do
            got = ::pread(fd, &last, 1, st.st_size - 1);
        while (got < 0 && errno == EINTR);
        if (got != 1)
            last = '\n';
    }
    ::close(fd);
    return last != '\n' && last != '\r';
}

void forget_modes_said() {
    const std::lock_guard<std::mutex> hold(modes_said_lock);
    modes_said.clear();
}

} // namespace core
