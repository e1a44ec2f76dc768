#include "core/leftovers.h"

#include "core/keep_folder.h"
#include "core/message.h"
#include "core/save_lock.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace core {
namespace saves {

bool write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

int copy_text(int from, int to, off_t& size, char& last, bool& reading) {
    std::vector<char> buf(65536);
    size = 0;
    last = '\n';
    reading = false;
    for (;;) {
        const ssize_t got = ::pread(from, buf.data(), buf.size(), size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            reading = true;
            return errno != 0 ? errno : EIO;
        }
        if (got == 0)
            return 0;
        if (!write_all(to, buf.data(), static_cast<std::size_t>(got)))
            return errno != 0 ? errno : EIO;
        last = buf[static_cast<std::size_t>(got) - 1];
        size += got;
    }
}

void sync_folder(const std::string& path) {
    const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string own_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string in_folder(const std::string& folder, const std::string& name) {
    return folder == "." ? name : folder + "/" + name;
}

std::string real_folder(const std::string& path) {
    char* r = ::realpath(folder_of(path).c_str(), nullptr);
    std::string real = r != nullptr ? r : "";
    std::free(r);
    return real;
}

std::string shown(const std::string& path) {
    if (path.empty() || path[0] != '/')
        return path.rfind("./", 0) == 0 ? path.substr(2) : path;
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    if (!ec && path.size() > here.size() + 1 && path.rfind(here + "/", 0) == 0)
        return path.substr(here.size() + 1);
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/' && path.rfind(std::string(home) + "/", 0) == 0)
        return "~" + path.substr(std::string(home).size());
    return path;
}

std::string name_stem(const std::string& path) {
    std::string own = own_name(path);
    if (own.size() > 200)
        own.resize(200);
    return own;
}

namespace {

// The files this program made for its saves: device, file number and their six characters (a
// copy in the keep folder keeps them as it takes its second kind of name).
std::set<std::tuple<dev_t, ino_t, std::string>>& made_here() {
    static std::set<std::tuple<dev_t, ino_t, std::string>> made;
    return made;
}

std::string unique_of(const std::string& name) {
    return name.size() < static_cast<std::size_t>(kUnique) ? name : name.substr(name.size() - kUnique);
}

// Six characters not used before in this run (nor, most likely, by another program).
std::string unique_part() {
    static unsigned long long seed = 0;
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL +
           static_cast<unsigned long long>(::getpid()) + static_cast<unsigned long long>(std::time(nullptr));
    unsigned long long r = seed;
    std::string u;
    for (int k = 0; k < kUnique; ++k) {
        u += kChars[r % (sizeof kChars - 1)];
        r /= sizeof kChars - 1;
    }
    return u;
}

} // namespace

int make_unique(const std::string& stem, std::string& made, mode_t mode, const std::string& avoid) {
    for (int tries = 0; tries < 100; ++tries) {
        const std::string u = unique_part();
        made = stem + u;
        struct stat st {};
        if (!avoid.empty() && ::lstat((avoid + u).c_str(), &st) == 0)
            continue;
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Locked before it holds anything. A look for leftovers may have taken it, empty and
            // not yet locked, for one a cut save left: it removes such a file while it holds its
            // lock, so once the lock is ours the name still holds the file, or another is made.
            ::flock(fd, LOCK_EX); // a look holds it only for a moment; no locks here: none to wait for
            struct stat mine {};
            struct stat named {};
            if (::fstat(fd, &mine) == 0 && ::lstat(made.c_str(), &named) == 0 &&
                mine.st_dev == named.st_dev && mine.st_ino == named.st_ino) {
                made_here().insert({mine.st_dev, mine.st_ino, u});
                return fd;
            }
            ::close(fd);
            continue;
        }
        if (errno != EEXIST)
            break;
    }
    made.clear();
    return -1;
}

int make_beside(const std::string& target, std::string& temp, mode_t mode, const char* kind) {
    return make_unique(folder_of(target) + "/." + name_stem(target) + kind, temp, mode);
}

LeftName left_name(const std::string& name, bool hidden) {
    LeftName l;
    if (hidden && (name.size() < 2 || name[0] != '.'))
        return l;
    const std::string body = hidden ? name.substr(1) : name;
    if (body.size() <= static_cast<std::size_t>(kUnique) + 1 ||
        body.find_first_not_of(kChars, body.size() - kUnique) != std::string::npos)
        return l;
    const std::string head = body.substr(0, body.size() - kUnique);
    for (const auto& [kind, mark] :
         {std::pair{LeftName::saving, kSaving}, std::pair{LeftName::earlier, kEarlier}}) {
        const std::size_t n = std::strlen(mark);
        if (head.size() > n && head.compare(head.size() - n, n, mark) == 0)
            return {kind, head.substr(0, head.size() - n)};
    }
    return l;
}

namespace {

LockAsk lock_ask = nullptr; // flock

} // namespace

LockAsk set_lock_ask(LockAsk ask) { return std::exchange(lock_ask, ask); }

namespace {

LockAsk save_lock = nullptr;    // flock
LinkCall link_call = nullptr;   // link
ModeCall mode_call = nullptr;   // fchmod
OwnerCall owner_call = nullptr; // fchown

RenameCall rename_call = nullptr; // renameat2 with RENAME_NOREPLACE

// The system's rename that never replaces a file (RENAME_NOREPLACE is declared with renameat2 by
// a C library that has it, else the kernel is called); ENOSYS where the system has none.
int rename_no_replace(const char* from, const char* to) {
#if defined(RENAME_NOREPLACE)
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#elif defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1; // RENAME_NOREPLACE
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, kNoReplace));
#else
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

LockAsk set_save_lock(LockAsk lock) { return std::exchange(save_lock, lock); }
LinkCall set_link_call(LinkCall call) { return std::exchange(link_call, call); }
RenameCall set_rename_call(RenameCall call) { return std::exchange(rename_call, call); }
ModeCall set_mode_call(ModeCall call) { return std::exchange(mode_call, call); }
OwnerCall set_owner_call(OwnerCall call) { return std::exchange(owner_call, call); }
int lock_file(int fd, int operation) { return (save_lock != nullptr ? save_lock : ::flock)(fd, operation); }
int link_file(const char* from, const char* to) {
    return (link_call != nullptr ? link_call : ::link)(from, to);
}
int rename_new(const char* from, const char* to) {
    return (rename_call != nullptr ? rename_call : rename_no_replace)(from, to);
}
int mode_file(int fd, mode_t mode) { return (mode_call != nullptr ? mode_call : ::fchmod)(fd, mode); }
int own_file(int fd, uid_t uid, gid_t gid) {
    return (owner_call != nullptr ? owner_call : ::fchown)(fd, uid, gid);
}

int open_to_ask(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    return fd >= 0 ? fd : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

// A lock held (EWOULDBLOCK, or an interruption) leaves it held; a question refused (ENOLCK,
// EBADF, EINVAL, ENOTSUP, ...) is no answer.
LockState ask_lock(int fd, int op) {
    if ((lock_ask != nullptr ? lock_ask : ::flock)(fd, op | LOCK_NB) == 0)
        return LockState::free;
    return errno == EWOULDBLOCK || errno == EAGAIN || errno == EINTR ? LockState::held : LockState::unasked;
}

namespace {

// Reads up to n bytes, fewer only at the end of the file; -1 on failure.
ssize_t read_piece(int fd, char* buf, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, buf + got, n - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

} // namespace

bool same_text(const std::string& a, const std::string& b) {
    const int fa = ::open(a.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    const int fb = fa < 0 ? -1 : ::open(b.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    bool same = fb >= 0;
    std::vector<char> pa(65536), pb(65536);
    while (same) {
        const ssize_t na = read_piece(fa, pa.data(), pa.size());
        const ssize_t nb = read_piece(fb, pb.data(), pb.size());
        same = na >= 0 && na == nb && std::equal(pa.begin(), pa.begin() + na, pb.begin());
        if (na <= 0)
            break;
    }
    if (fa >= 0)
        ::close(fa);
    if (fb >= 0)
        ::close(fb);
    return same;
}

bool to_say(const std::string& path, const struct stat& st, bool again) {
    static std::set<std::tuple<dev_t, ino_t, std::string>> said;
    return said.insert({st.st_dev, st.st_ino, real_folder(path) + "/" + own_name(path)}).second || again;
}

Leftover::Leftover(const std::string& path) : path_(path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return;
    fd_ = open_to_ask(path);
    if (fd_ < 0) {
        st_ = named;
        state_ = ::lstat(path.c_str(), &named) == 0 && named.st_ino == st_.st_ino ? unopened : gone;
        return;
    }
    // Shared first, and the name checked to hold the file still: a save puts its file in place
    // before it gives up its lock, so one it renamed meanwhile is gone from here, and the look has
    // not kept the saves that share the file's lock from it. Then exclusive, which a save sharing
    // the lock of a file (a second name of it) keeps from the look.
    LockState lock = ask_lock(fd_, LOCK_SH);
    if (lock == LockState::held || ::fstat(fd_, &st_) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        named.st_dev != st_.st_dev || named.st_ino != st_.st_ino) {
        state_ = lock == LockState::held ? held : gone;
        return;
    }
    if (lock == LockState::free)
        lock = ask_lock(fd_, LOCK_EX);
    if (lock == LockState::held)
        state_ = held;
    else if (lock == LockState::free)
        state_ = free;
    else
        state_ = made_here().count({st_.st_dev, st_.st_ino, unique_of(own_name(path))}) != 0 ? held : unasked;
}

Leftover::~Leftover() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool Leftover::remove() { return state_ == free && ::unlink(path_.c_str()) == 0; }

namespace {

// The name of the user with this number, else the number.
std::string owner_name(uid_t uid) {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    return ::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found != nullptr ? found->pw_name
                                                                                    : std::to_string(uid);
}

// A leftover `path` of a save to `target`: removed when it holds nothing (empty, the target's
// own file, or the same bytes as the target), else said. One a running save holds is passed
// over; one whose lock the system answers no question about, or that this user cannot read, is
// said when it holds something, never removed.
void tell_leftover(const std::string& path, const std::string& target, LeftName::Kind kind, bool again) {
    Leftover left(path);
    if (left.state() == Leftover::gone || left.state() == Leftover::held)
        return;
    const struct stat& st = left.st();
    struct stat at {};
    const bool there = ::stat(target.c_str(), &at) == 0;
    const bool nothing = left.state() != Leftover::unopened &&
                         (st.st_size == 0 || (there && at.st_dev == st.st_dev && at.st_ino == st.st_ino) ||
                          (there && at.st_size == st.st_size && same_text(path, target)));
    if (nothing && left.remove())
        return;
    if (st.st_size == 0 || (nothing && left.state() == Leftover::unasked) || !to_say(path, st, again))
        return;
    const std::string what = kind == LeftName::saving
                                 ? "new text for " + shown(target) + " that was not put in place"
                                 : "the earlier " + shown(target) + ", which that save replaced";
    message(shown(path) + ": left by a save that did not finish, holds " + what + " (" +
            std::to_string(st.st_size) + " bytes, " + owner_name(st.st_uid) + "'s)" +
            (left.state() == Leftover::unasked ? kUnasked : ""));
}

// Whether a file's own name is that of a lock file: "<name>.lock".
bool lock_file_name(const std::string& name) { return name.size() > 5 && name.ends_with(".lock"); }

// The names in a folder starting with a dot (the leftovers beside a file) and those of lock files,
// in order; none when it cannot be read. Only those, so that a save into a folder of many files
// does not sort them all each time.
std::vector<std::string> save_names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str()); d != nullptr) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] == '.' || lock_file_name(e->d_name))
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The folders directly in `folder` (through links), in order, but hidden ones (.git and the like).
std::vector<std::string> folders_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str()); d != nullptr) {
        while (const dirent* e = ::readdir(d)) {
            struct stat st {};
            if (e->d_name[0] != '.' && ::stat(in_folder(folder, e->d_name).c_str(), &st) == 0 &&
                S_ISDIR(st.st_mode))
                names.emplace_back(e->d_name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A lock file of these programs that a save which did not finish left: said and removed (where
// this user may not move it, said with what to do). Running saves' lock files and files of that
// name that these programs did not make are left alone, unsaid.
void tell_lock_file(const std::string& path, bool again) {
    const Hold h = look_at_hold(path);
    if (h.kind != Hold::left)
        return;
    const std::string mark = std::to_string(std::time(nullptr)) + "-" + std::to_string(::getpid()) + "-0";
    const int err = take_left(path, h.text, mark);
    if (err == 0) {
        message(shown(path) + ": left by a save that did not finish (" + h.what + "); removed");
        return;
    }
    struct stat st {};
    if (err != EAGAIN && err != ENOENT && ::lstat(path.c_str(), &st) == 0 && to_say(path, st, again))
        message(shown(path) + ": left by a save that did not finish (" + h.what +
                "); it could not be removed (" + std::strerror(err) +
                ") - remove it, as no save of it is running");
}

// The leftovers beside the files of `folder`. A lock file a taking save left aside is removed
// unsaid once it was left (its save gone); one of a running save (moved aside for a moment by a
// save that took it for left, and given back) stays.
void tell_beside(const std::string& folder, bool again) {
    for (const std::string& name : save_names(folder)) {
        const std::string path = in_folder(folder, name);
        if (is_taken_name(name)) {
            if (look_at_hold(path).kind == Hold::left)
                ::unlink(path.c_str());
            continue;
        }
        if (lock_file_name(name)) {
            tell_lock_file(path, again);
            continue;
        }
        const LeftName l = left_name(name, true);
        if (l.kind != LeftName::none)
            tell_leftover(path, in_folder(folder, l.own), l.kind, again);
    }
}

// Whether the absolute path `path` lies within the folder `real` (absolute too).
bool within(const std::string& path, const std::string& real) {
    return !real.empty() && (real == "/" || path.rfind(real + "/", 0) == 0);
}

} // namespace

void tell_leftovers(const std::string& folder, bool again, bool below) {
    tell_beside(folder, again);
    tell_kept(folder, again, below);
}

} // namespace saves

// The programs save in their folder and in folders directly within it (work/, where Save CRN and
// Save RAW write by default, each figure set's folder of EPS files, a data set's folder): the
// look covers those, each once (a link to a folder looked at already is passed over), and the
// keep folder's copies of every file below.
void say_leftovers(const std::string& folder) {
    using namespace saves;
    const std::string real = real_folder(in_folder(folder, "x"));
    tell_leftovers(folder, true, true);
    std::set<std::string> seen{real};
    for (const std::string& name : folders_in(folder)) {
        const std::string sub = in_folder(folder, name);
        const std::string at = real_folder(in_folder(sub, "x"));
        if (at.empty() || !seen.insert(at).second)
            continue;
        tell_beside(sub, true);
        if (!within(at, real)) // a link to a folder elsewhere: its copies were not among those below
            tell_kept(sub, true, true);
    }
}

} // namespace core
