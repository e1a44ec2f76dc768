#include "core/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

constexpr int kMaxLinks = 40;                 // links followed before a chain counts as a loop (ELOOP)
constexpr std::size_t kMaxLinkText = 1 << 20; // a link's text longer than this is no path (ENAMETOOLONG)

// The folder part of a path ("." for a bare name) and its own name.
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
        p = !to.empty() && to[0] == '/' ? to : folder_of(p) + "/" + to;
    }
    err = ELOOP;
    return p;
}

// A fresh name beside `target` that no file has: ".<name>.XXXXXX" made unique by mkstemp, the
// file created empty (mode 0600) and open on the returned descriptor (-1 on failure, errno set).
int make_beside(const std::string& target, std::string& temp) {
    std::string own = own_name(target);
    if (own.size() > 200) // the name stays within the system's limit for one name
        own.resize(200);
    temp = folder_of(target) + "/." + own + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        temp.clear();
    return fd;
}

// The mode a new file gets: 0666 less the process's mask.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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
    const std::string dir = folder_of(path);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    return ::access(dir.c_str(), W_OK | X_OK) != 0 ? errno : 0;
}

void sync_folder(const std::string& path) {
    const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

WholeFile::WholeFile(WholeFile&& o) noexcept
    : name_(std::move(o.name_)), target_(std::move(o.target_)), temp_(std::move(o.temp_)),
      f_(std::exchange(o.f_, nullptr)), active_(std::exchange(o.active_, false)), append_(o.append_),
      existed_(o.existed_), line_end_(o.line_end_), old_size_(o.old_size_), mode_(o.mode_), uid_(o.uid_),
      gid_(o.gid_) {}

WholeFile& WholeFile::operator=(WholeFile&& o) noexcept {
    if (this != &o) {
        abandon();
        name_ = std::move(o.name_);
        target_ = std::move(o.target_);
        temp_ = std::move(o.temp_);
        f_ = std::exchange(o.f_, nullptr);
        active_ = std::exchange(o.active_, false);
        append_ = o.append_;
        existed_ = o.existed_;
        line_end_ = o.line_end_;
        old_size_ = o.old_size_;
        mode_ = o.mode_;
        uid_ = o.uid_;
        gid_ = o.gid_;
    }
    return *this;
}

WholeFile::~WholeFile() { abandon(); }

int WholeFile::open(const std::string& name, bool append) {
    abandon();
    name_ = name;
    int err = 0;
    target_ = follow_links(name, err);
    if (err != 0)
        return err;
    struct stat st {};
    existed_ = ::stat(target_.c_str(), &st) == 0;
    if (!existed_ && errno != ENOENT)
        return errno;
    if (existed_) {
        if ((err = writable(target_, st)) != 0)
            return err;
        mode_ = st.st_mode & 07777;
        uid_ = st.st_uid;
        gid_ = st.st_gid;
    } else {
        if ((err = folder_writable(target_)) != 0)
            return err;
        mode_ = new_file_mode();
        uid_ = ::geteuid();
        gid_ = ::getegid();
    }
    int fd = -1;
    temp_.clear();
    old_size_ = -1;
    line_end_ = false;
    append_ = existed_ && (append || !S_ISREG(st.st_mode));
    if (append_) {
        // A device or pipe is written as it is: there is nothing to put beside it or cut back.
        if (S_ISREG(st.st_mode))
            old_size_ = st.st_size;
        line_end_ = old_size_ > 0 && last_line_unended(target_);
        fd = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    } else {
        fd = make_beside(target_, temp_);
    }
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    f_ = ::fdopen(fd, temp_.empty() ? "a" : "w");
    if (f_ == nullptr) {
        err = errno != 0 ? errno : EIO;
        ::close(fd);
        active_ = true;
        abandon();
        return err;
    }
    active_ = true;
    // The line end goes first into what is appended, and is taken back at the commit when
    // nothing followed it.
    if (line_end_)
        std::fputc('\n', f_);
    return 0;
}

int WholeFile::finish() {
    if (f_ == nullptr)
        return active_ ? 0 : EBADF;
    errno = 0;
    int err = 0;
    if (std::fflush(f_) != 0 || std::ferror(f_))
        err = errno != 0 ? errno : EIO;
    const int fd = ::fileno(f_);
    if (err == 0 && line_end_) {
        // Only the line end added at open was written: the file is left as it was.
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            err = errno;
        else if (st.st_size == old_size_ + 1 && ::ftruncate(fd, old_size_) != 0)
            err = errno;
    }
    if (err == 0 && !temp_.empty()) {
        // The earlier file's owner where the system allows it, then its mode (a change of owner
        // clears the set-id bits, which the mode then gives back). A file left to this user
        // keeps no set-user or set-group bit of a file that was another's.
        mode_t mode = mode_;
        if (::fchown(fd, uid_, gid_) != 0)
            mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
        if (::fchmod(fd, mode) != 0)
            err = errno;
    }
    if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    if (std::fclose(f_) != 0 && err == 0)
        err = errno != 0 ? errno : EIO;
    f_ = nullptr;
    return err;
}

int WholeFile::commit() { return commit_together({this}); }

void WholeFile::abandon() {
    if (f_ != nullptr)
        std::fclose(f_);
    f_ = nullptr;
    if (active_) {
        if (!temp_.empty())
            ::unlink(temp_.c_str());
        else if (append_ && old_size_ >= 0)
            (void)::truncate(target_.c_str(), old_size_);
    }
    forget();
}

void WholeFile::forget() {
    active_ = false;
    line_end_ = false;
    temp_.clear();
}

int commit_together(const std::vector<WholeFile*>& files) {
    int err = 0;
    for (WholeFile* w : files)
        if (const int e = w->finish(); e != 0 && err == 0)
            err = e;
    // The earlier files stay reachable under a second name until every new one is in place, so
    // that a rename that fails can give them back. A folder whose system keeps no second names
    // (EPERM and the like) has its file put in place last: a failure there leaves it as it was.
    std::vector<std::string> backup(files.size());
    std::vector<std::size_t> order, last;
    for (std::size_t i = 0; i < files.size() && err == 0; ++i) {
        const WholeFile& w = *files[i];
        if (files.size() == 1 || w.append_ || !w.existed_) {
            order.push_back(i);
            continue;
        }
        for (int tries = 0; tries < 20 && err == 0 && backup[i].empty(); ++tries) {
            std::string name;
            const int fd = make_beside(w.target_, name);
            if (fd < 0) {
                err = errno;
                break;
            }
            ::close(fd);
            ::unlink(name.c_str());
            if (::link(w.target_.c_str(), name.c_str()) == 0)
                backup[i] = name;
            else if (errno == EPERM || errno == ENOTSUP || errno == EMLINK || errno == EXDEV)
                break;
            else if (errno != EEXIST)
                err = errno;
        }
        (backup[i].empty() ? last : order).push_back(i);
    }
    order.insert(order.end(), last.begin(), last.end());
    std::size_t placed = 0;
    for (; placed < order.size() && err == 0; ++placed) {
        WholeFile& w = *files[order[placed]];
        if (!w.append_ && ::rename(w.temp_.c_str(), w.target_.c_str()) != 0)
            err = errno != 0 ? errno : EIO;
        if (err != 0)
            break;
        w.temp_.clear(); // in place: nothing beside it to remove
    }
    if (err != 0) {
        // Give back the earlier files of those put in place, then undo the rest.
        for (std::size_t k = 0; k < placed; ++k) {
            const std::size_t i = order[k];
            WholeFile& w = *files[i];
            if (w.append_)
                continue; // cut back below
            if (!backup[i].empty()) {
                if (::rename(backup[i].c_str(), w.target_.c_str()) == 0)
                    backup[i].clear();
            } else if (!w.existed_) {
                ::unlink(w.target_.c_str());
            }
            w.active_ = false;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A backup still standing after a failure is the only copy of the earlier file: it
        // stays, beside the file, rather than being removed.
        if (!backup[i].empty() && err == 0)
            ::unlink(backup[i].c_str());
        WholeFile& w = *files[i];
        if (err != 0)
            w.abandon();
        else {
            sync_folder(w.target_);
            w.forget();
        }
    }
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
    // A regular file written anew is written beside it first: its folder must take a new file.
    return append || !S_ISREG(st.st_mode) ? 0 : folder_writable(target);
}

int write_whole(const std::string& name, std::string_view text, bool append, bool& existed) {
    WholeFile f;
    const int err = f.open(name, append);
    existed = f.existed();
    if (err != 0)
        return err;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), f.stream()) != text.size()) {
        const int e = errno != 0 ? errno : EIO;
        f.abandon();
        return e;
    }
    return f.commit();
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

} // namespace core
