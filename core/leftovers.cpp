#include "core/leftovers.h"

#include "core/keep_folder.h"
#include "core/message.h"
#include "core/save_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {
namespace saves {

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
        state_ = made_here(st_, own_name(path)) ? held : unasked;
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

// The leftovers beside the files of `folder`, lock files among them (core/save_lock.h).
void tell_beside(const std::string& folder, bool again) {
    for (const std::string& name : save_names(folder)) {
        const std::string path = in_folder(folder, name);
        if (is_taken_name(name)) {
            tidy_taken(path);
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
