#include "core/whole_file.h"

#include "core/keep_folder.h"
#include "core/leftovers.h"
#include "core/message.h"
#include "core/save_access.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace core {

using saves::beside_fits;
using saves::folder_writable;
using saves::follow_links;
using saves::no_rename_new;
using saves::no_second_names;
using saves::unsupported;
using saves::writable;

namespace {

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

// The name of the group with this number, else the number.
std::string group_name(gid_t gid) {
    struct group gr {};
    struct group* found = nullptr;
    char buf[4096];
    return ::getgrgid_r(gid, &gr, buf, sizeof buf, &found) == 0 && found != nullptr ? found->gr_name
                                                                                    : std::to_string(gid);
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
        out_ = std::exchange(o.out_, nullptr);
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
        lost_ = std::exchange(o.lost_, {});
        lost_mode_ = std::exchange(o.lost_mode_, -1);
        lost_disk_ = o.lost_disk_;
    }
    return *this;
}

WholeFile::~WholeFile() { abandon(); }

// The stream flushed, then: a text written aside put in place (while the hold is still this
// save's), or the file's text ended, beside its earlier file's owner, mode and attributes given,
// and the file synced; the stream closed whatever failed.
int WholeFile::finish() {
    if (f_ == nullptr)
        return active_ ? 0 : EBADF;
    int err = flush_stream();
    if (place_fd_ >= 0)
        return close_stream(err != 0 ? staging_failed(err) : place_staged());
    const int fd = out_->fd;
    struct stat st {};
    if (err == 0 && ::fstat(fd, &st) != 0)
        err = errno;
    if (err == 0)
        err = end_text(fd, st);
    if (err == 0 && way_ == Way::beside && existed_ && !unchanged_)
        err = keep_owner(fd, st);
    if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    return close_stream(err);
}

// The errno of the stream's first write that failed (a full disk), else of the flush.
int WholeFile::flush_stream() {
    errno = 0;
    if (std::fflush(f_) == 0 && !std::ferror(f_))
        return 0;
    if (out_ != nullptr && out_->first_error != 0)
        return out_->first_error;
    return errno != 0 ? errno : EIO;
}

// An append that wrote only the line end put first at open leaves the file as it was (beside it
// is marked unchanged and not put in place; in place the line end is cut off again), as does one
// beside that wrote nothing; a text written anew in place, shorter than the earlier one, leaves no
// earlier bytes after it.
int WholeFile::end_text(int fd, struct stat& st) {
    if (line_end_ && st.st_size == old_size_ + (crlf_ ? 2 : 1)) {
        if (way_ == Way::beside)
            unchanged_ = true;
        else if (::ftruncate(fd, old_size_) != 0)
            return errno;
    } else if (appended_ && way_ == Way::beside && st.st_size == old_size_) {
        unchanged_ = true;
    }
    if (way_ == Way::in_place && !appended_) {
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        if (end < 0 || (end < st.st_size && ::ftruncate(fd, end) != 0))
            return errno != 0 ? errno : EIO;
    }
    return 0;
}

// The earlier file's owner where the system allows it, else its group where this user may give
// it; then its mode (a change of owner clears the set-id bits, which the mode then gives back) and
// its attributes. A file left to this user keeps no set-user or set-group bit of a file that was
// another's. A disk that keeps no mode or owner (FAT through FUSE answers "not implemented") loses
// them: what cannot be kept is noted, to be said once the file is in place (say_lost), not a
// reason to refuse the save (open takes the road in place where it sees beforehand that the group
// could not be given).
int WholeFile::keep_owner(int fd, struct stat& st) {
    mode_t mode = mode_;
    lost_.clear();
    lost_mode_ = -1;
    if (saves::own_file(fd, uid_, gid_) != 0) {
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
        if (!keeps_none(errno))
            return errno;
        if (saves::own_file(fd, static_cast<uid_t>(-1), gid_) != 0) {
            if (!keeps_none(errno))
                return errno;
            if (::fstat(fd, &st) == 0 && st.st_gid != gid_)
                lost_.push_back("its group " + group_name(gid_) + " (now " + group_name(st.st_gid) + ")");
        }
    }
    if (saves::mode_file(fd, mode) != 0) {
        const int why = errno;
        if (!keeps_none(why))
            return why;
        char was[16];
        std::snprintf(was, sizeof was, "%04o", static_cast<unsigned>(mode));
        lost_mode_ = static_cast<int>(lost_.size());
        lost_disk_ = st.st_dev;
        lost_.push_back(std::string("its mode ") + was + " (the disk keeps none: " + std::strerror(why) +
                        "; not said again for this disk)");
    }
    if (const std::string attrs = copy_attributes(target_, fd); !attrs.empty())
        lost_.push_back(attrs);
    return 0;
}

int WholeFile::close_stream(int err) {
    if (std::fclose(f_) != 0 && err == 0)
        err = errno != 0 ? errno : EIO;
    f_ = nullptr;
    out_ = nullptr;
    return err;
}

// Said once the file is in place, so that a box that waits for a key leaves no text of this save
// beside the file; a mode lost is said once a run for its disk.
void WholeFile::say_lost() {
    std::string said;
    for (std::size_t i = 0; i < lost_.size(); ++i)
        if (static_cast<int>(i) != lost_mode_ || mode_loss_to_say(lost_disk_))
            said += (said.empty() ? "" : "; ") + lost_[i];
    lost_.clear();
    lost_mode_ = -1;
    if (!said.empty())
        message(name_ + ": could not keep " + said);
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
        message(name_ + ": a file of that name appeared while this save wrote it (another program's or "
                        "another save's); it is kept and this save wrote nothing - save again to add to it");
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
    out_ = nullptr;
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
    lost_.clear();
    lost_mode_ = -1;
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
