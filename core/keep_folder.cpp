#include "core/keep_folder.h"

#include "core/leftovers.h"
#include "core/message.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core::saves {

namespace {

// Makes the folder `dir` and those above it that are missing, private to the user; 0 or errno.
int make_folders(const std::string& dir) {
    for (std::size_t at = 1; at != std::string::npos;) {
        at = dir.find('/', at + 1);
        const std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// The entries of a keep folder, in order: its files and, apart, its folders (links are neither).
void entries_of(const std::string& dir, std::vector<std::string>& files, std::vector<std::string>& folders) {
    if (DIR* d = ::opendir(dir.c_str()); d != nullptr) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            struct stat st {};
            if (name == "." || name == ".." || ::lstat((dir + "/" + name).c_str(), &st) != 0)
                continue;
            if (S_ISREG(st.st_mode))
                files.push_back(name);
            else if (S_ISDIR(st.st_mode))
                folders.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
}

// The copies kept in `keep` for the files of `folder`, then those of the folders below it.
void tell_kept_in(const std::string& keep, const std::string& folder, bool again, bool below) {
    std::vector<std::string> files, folders;
    entries_of(keep, files, folders);
    for (const std::string& name : files) {
        const LeftName l = left_name(name, false);
        if (l.kind == LeftName::none)
            continue;
        const std::string copy = keep + "/" + name, target = in_folder(folder, l.own);
        // Asked and, when free, removed while its lock is held: no other look finds it half gone.
        Leftover left(copy);
        const bool unasked = left.state() == Leftover::unasked;
        if (left.state() != Leftover::free && !unasked)
            continue;
        // A copy still being made was for a file not yet touched, and holds nothing: removed,
        // left unsaid where its lock cannot be asked.
        if (l.kind == LeftName::saving || same_text(copy, target))
            left.remove();
        else if (to_say(copy, left.st(), again))
            message(shown(target) +
                    ": a save writing it in place did not finish; its earlier text is kept in " +
                    shown(copy) + (unasked ? kUnasked : ""));
    }
    if (below)
        for (const std::string& name : folders)
            tell_kept_in(keep + "/" + name, in_folder(folder, name), again, true);
}

} // namespace

std::string keep_folder(const std::string& real) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/' || real.empty())
        return "";
    return std::string(home) + "/.tree-ring/earlier" + real;
}

int keep_copy(const std::string& name, const std::string& target, int from, KeptCopy& kept) {
    const std::string dir = keep_folder(real_folder(target));
    int err = dir.empty() ? ENOENT : make_folders(dir);
    const std::string stem = dir + "/" + name_stem(target);
    std::string made;
    const int fd = err != 0 ? -1 : make_unique(stem + kSaving, made, 0600, stem + kEarlier);
    if (fd < 0 && err == 0)
        err = errno != 0 ? errno : EIO;
    const std::string path = fd < 0 ? "" : stem + kEarlier + made.substr(made.size() - kUnique);
    bool reading = false;
    if (err == 0)
        err = copy_text(from, fd, kept.size, kept.last, reading);
    if (err == 0 && (::fsync(fd) != 0 || ::rename(made.c_str(), path.c_str()) != 0))
        err = errno != 0 ? errno : EIO;
    if (err != 0) {
        if (fd >= 0) {
            ::unlink(made.c_str());
            ::close(fd);
        }
        if (!reading)
            message(name + ": to be written in place, its earlier text must first be kept in " +
                    (dir.empty() ? std::string("the home folder, and none is set")
                                 : shown(dir) + ", which failed (" + std::strerror(err) + ")") +
                    "; the file is left as it was");
        return err;
    }
    sync_folder(path);
    kept.path = path;
    kept.lock = fd;
    return 0;
}

bool copy_back(const std::string& path, int to) {
    const int from = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return false;
    off_t size = 0;
    char last = '\n';
    bool reading = false;
    const bool back = ::lseek(to, 0, SEEK_SET) == 0 && copy_text(from, to, size, last, reading) == 0;
    const int err = errno;
    ::close(from);
    errno = err;
    return back;
}

void tell_kept(const std::string& folder, bool again, bool below) {
    const std::string keep = keep_folder(real_folder(in_folder(folder, "x")));
    if (!keep.empty())
        tell_kept_in(keep, folder, again, below);
}

void drop_superseded(const std::string& name, const std::string& target) {
    const std::string keep = keep_folder(real_folder(target));
    if (keep.empty())
        return;
    std::vector<std::string> files, folders;
    entries_of(keep, files, folders);
    for (const std::string& own : files) {
        const LeftName l = left_name(own, false);
        if (l.kind != LeftName::earlier || l.own != name_stem(target))
            continue;
        const std::string copy = keep + "/" + own;
        // Removed while its lock is held; one whose lock cannot be asked is left for the look.
        if (Leftover left(copy); left.remove())
            message(name + ": saved whole; the earlier text a save that did not finish kept in " +
                    shown(copy) + " is removed");
    }
}

} // namespace core::saves
