#include "core/save_access.h"

#include "core/leftovers.h"

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace core::saves {

namespace {

constexpr int kMaxLinks = 40;                 // links followed before a chain counts as a loop (ELOOP)
constexpr std::size_t kMaxLinkText = 1 << 20; // a link's text longer than this is no path (ENAMETOOLONG)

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

} // namespace

bool unsupported(int err) { return err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP; }

bool no_second_names(int err) { return unsupported(err) || err == EPERM || err == EMLINK || err == EXDEV; }

bool no_rename_new(int err) { return unsupported(err) || err == EINVAL; }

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
        p = !to.empty() && to[0] == '/' ? to : folder_of(p) + "/" + to;
    }
    err = ELOOP;
    return p;
}

int writable(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (::access(path.c_str(), W_OK) != 0)
        return errno != 0 ? errno : EACCES;
    return (st.st_mode & 0222) == 0 ? EACCES : 0;
}

int folder_writable(const std::string& path) {
    const std::string dir = folder_of(path);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    return ::access(dir.c_str(), W_OK | X_OK) != 0 ? errno : 0;
}

bool beside_fits(const std::string& path, const struct stat& st) {
    if (folder_writable(path) != 0 || !may_give_group(st.st_gid))
        return false;
    struct stat dir {};
    if (::stat(folder_of(path).c_str(), &dir) != 0)
        return false;
    const uid_t me = ::geteuid();
    return (dir.st_mode & S_ISVTX) == 0 || me == 0 || st.st_uid == me || dir.st_uid == me;
}

} // namespace core::saves
