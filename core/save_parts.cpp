#include "core/save_parts.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace core::saves {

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
std::set<std::tuple<dev_t, ino_t, std::string>>& made_files() {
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

bool made_here(const struct stat& st, const std::string& name) {
    return made_files().count({st.st_dev, st.st_ino, unique_of(own_name(name))}) != 0;
}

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
                made_files().insert({mine.st_dev, mine.st_ino, u});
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

} // namespace core::saves
