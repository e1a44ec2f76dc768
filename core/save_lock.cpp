#include "core/save_lock.h"

#include "core/leftovers.h"
#include "core/message.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core::saves {

namespace {

constexpr int kHoldPollMs = 10; // between two looks at a lock file another save holds

// The first line of a small system file, without its line end ("" when it cannot be read).
std::string first_line(const char* path) {
    std::string text;
    if (!read_small(path, text))
        return "";
    return text.substr(0, text.find('\n'));
}

// This machine's identity (/etc/machine-id) and its start (the kernel's boot id), "-" when
// unknown; both stay for the life of a program.
const std::string& machine_id() {
    static const std::string id = [] {
        const std::string s = first_line("/etc/machine-id");
        return s.empty() || s.find(' ') != std::string::npos ? std::string("-") : s;
    }();
    return id;
}
const std::string& boot_id() {
    static const std::string id = [] {
        const std::string s = first_line("/proc/sys/kernel/random/boot_id");
        return s.empty() || s.find(' ') != std::string::npos ? std::string("-") : s;
    }();
    return id;
}

// A host name as a lock file's line holds it: one word, "-" for none.
std::string host_word(const std::string& host) { return host.empty() ? "-" : host; }

// A lock file's line read: its process, machine, and (not in the lines of earlier releases) the
// machine's identity, its boot and the process's start ("-": unknown).
struct HoldLine {
    long pid = 0;
    std::string host, machine, boot, start;
};

bool parse_line(const std::string& text, HoldLine& l) {
    if (text.rfind(kHoldMark, 0) != 0)
        return false;
    const std::string line = text.substr(std::strlen(kHoldMark), text.find('\n') - std::strlen(kHoldMark));
    std::vector<std::string> w;
    for (std::size_t at = 0;;) {
        const std::size_t sp = line.find(' ', at);
        w.push_back(line.substr(at, sp == std::string::npos ? sp : sp - at));
        if (sp == std::string::npos)
            break;
        at = sp + 1;
    }
    if (w.size() < 4 || w[0].empty() || w[0].size() > 9 ||
        w[0].find_first_not_of("0123456789") != std::string::npos || w[1] != "on")
        return false;
    l.pid = std::strtol(w[0].c_str(), nullptr, 10);
    l.host = w[2];
    if (w.size() == 4) // an earlier release's line: pid, host and mark
        return l.pid > 0;
    if (w.size() != 10 || w[3] != "machine" || w[5] != "boot" || w[7] != "start")
        return false;
    l.machine = w[4];
    l.boot = w[6];
    l.start = w[8];
    return l.pid > 0;
}

bool known(const std::string& s) { return !s.empty() && s != "-"; }

std::string unreadable(int err) { return std::string("it cannot be read: ") + std::strerror(err); }

// How long ago, from an age in seconds.
std::string ago(std::time_t age) {
    if (age < 60)
        return "under a minute ago";
    const long m = static_cast<long>(age / 60);
    return std::to_string(m) + (m == 1 ? " minute ago" : " minutes ago");
}

} // namespace

std::string host_name() {
    char buf[256] = {};
    return ::gethostname(buf, sizeof buf - 1) == 0 ? std::string(buf) : std::string();
}

bool read_small(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char buf[512];
    ssize_t got = 0;
    do
        got = ::read(fd, buf, sizeof buf);
    while (got < 0 && errno == EINTR);
    const int err = errno;
    ::close(fd);
    if (got < 0) {
        errno = err;
        return false;
    }
    text.assign(buf, static_cast<std::size_t>(got));
    return true;
}

// /proc/<pid>/stat: the command's name in brackets (it may hold blanks and brackets), then the
// fields from the third on; the start is the 22nd.
std::string start_of(pid_t pid) {
    std::string text;
    if (!read_small("/proc/" + std::to_string(pid) + "/stat", text))
        return "";
    std::size_t at = text.rfind(')');
    for (int field = 2; field < 22 && at != std::string::npos; ++field)
        at = text.find(' ', at + 1);
    if (at == std::string::npos)
        return "";
    const std::string start = text.substr(at + 1, text.find_first_of(" \n", at + 1) - at - 1);
    return !start.empty() && start.find_first_not_of("0123456789") == std::string::npos ? start : "";
}

std::string lock_name(const std::string& target) {
    std::string own = own_name(target);
    if (own.size() > 250)
        own.resize(250);
    return in_folder(folder_of(target), own + ".lock");
}

std::string hold_line(const std::string& mark) {
    const pid_t me = ::getpid();
    const std::string start = start_of(me);
    return kHoldMark + std::to_string(me) + " on " + host_word(host_name()) + " machine " + machine_id() +
           " boot " + boot_id() + " start " + (start.empty() ? "-" : start) + " " + mark + "\n";
}

Hold judge_hold(const std::string& text, const struct stat& st,
                const std::function<std::time_t()>& disk_now) {
    if (text.empty())
        return {Hold::empty, "empty", text};
    HoldLine l;
    if (!parse_line(text, l))
        return {Hold::foreign, "it holds other text", text};
    const std::string pid = std::to_string(l.pid);
    const std::string who = "process " + pid + " on " + l.host;
    const bool ids = known(l.machine) && known(machine_id());
    const bool here = l.host == host_word(host_name()) && (!ids || l.machine == machine_id());
    // Another boot of a machine of this name: this one before it last started where the identity
    // tells so, else judged as another machine's.
    const bool other_boot = known(l.boot) && known(boot_id()) && l.boot != boot_id();
    if (here && other_boot && ids)
        return {Hold::left, "made by " + who + " before it last started", text};
    if (here && !other_boot) {
        if (::kill(static_cast<pid_t>(l.pid), 0) != 0 && errno == ESRCH)
            return {Hold::left, "its save (process " + pid + ") is gone", text};
        const std::string now = start_of(static_cast<pid_t>(l.pid));
        if (known(l.start) && !now.empty() && now != l.start)
            return {Hold::left, "its save (process " + pid + ") is gone; that number names a later process",
                    text};
        return {Hold::held, "held by " + who + ", which is running", text};
    }
    const std::time_t now = disk_now();
    if (now < 0)
        return {Hold::held, "made by " + who + "; its age on the disk cannot be read", text};
    const std::time_t age = now - st.st_mtime;
    return {age > kStaleHoldS ? Hold::left : Hold::held,
            "made by " + who + " " + ago(age) + " by the disk's clock", text};
}

Hold look_at_hold(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? Hold{} : Hold{Hold::unread, unreadable(errno), ""};
    const auto odd = [](mode_t m) {
        return S_ISLNK(m) ? "a symbolic link" : S_ISDIR(m) ? "a folder" : "not a regular file";
    };
    if (!S_ISREG(st.st_mode))
        return {Hold::foreign, odd(st.st_mode), ""};
    // Read through the file judged: a name given a link meanwhile is not followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? Hold{}
                               : Hold{errno == ELOOP ? Hold::foreign : Hold::unread,
                                      errno == ELOOP ? "a symbolic link" : unreadable(errno), ""};
    char buf[512];
    ssize_t got = 0;
    do
        got = ::read(fd, buf, sizeof buf);
    while (got < 0 && errno == EINTR);
    const int err = errno;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular)
        return {Hold::foreign, odd(st.st_mode), ""};
    if (got < 0)
        return {Hold::unread, unreadable(err), ""};
    return judge_hold(std::string(buf, static_cast<std::size_t>(got)), st,
                      [&path] { return disk_now(path); });
}

std::time_t disk_now(const std::string& path) {
    std::string made;
    const int fd = make_beside(path, made, 0600);
    if (fd < 0)
        return -1;
    struct stat st {};
    const bool got = ::fstat(fd, &st) == 0;
    ::unlink(made.c_str());
    ::close(fd);
    return got ? st.st_mtime : -1;
}

std::string taken_name(const std::string& lock, const std::string& mark) {
    constexpr std::size_t kNameMax = 255;
    std::string own = own_name(lock);
    const std::size_t room = kNameMax - 1 - std::strlen(kTaken) - mark.size();
    if (own.size() > room)
        own.resize(room);
    return in_folder(folder_of(lock), "." + own + kTaken + mark);
}

bool is_taken_name(const std::string& name) {
    const std::size_t at = name.rfind(kTaken);
    const std::size_t from = at + std::strlen(kTaken);
    return name.size() > 1 && name[0] == '.' && at != std::string::npos && at > 1 && from < name.size() &&
           name.find_first_not_of("0123456789-", from) == std::string::npos;
}

// Judged by its text, which holds its maker's own mark: a disk that gives a file a new number at a
// rename does not keep it from being taken.
int take_left(const std::string& path, const std::string& text, const std::string& mark) {
    const std::string aside = taken_name(path, mark);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return errno != 0 ? errno : EIO;
    std::string moved;
    struct stat was {};
    if (::lstat(aside.c_str(), &was) == 0 && S_ISREG(was.st_mode) && read_small(aside, moved) &&
        moved == text) {
        ::unlink(aside.c_str());
        sync_folder(path);
        return 0;
    }
    // Another file (a save's, made meanwhile): given back where the name is still free; where a
    // third save made one meanwhile, that one stays and this stays aside (a look removes it once
    // its save is gone).
    if (rename_new(aside.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
            ::rename(aside.c_str(), path.c_str()); // a disk without that call
    }
    return EAGAIN;
}

SaveLock::SaveLock(SaveLock&& o) noexcept { *this = std::move(o); }

SaveLock& SaveLock::operator=(SaveLock&& o) noexcept {
    if (this != &o) {
        give_up();
        path_ = std::exchange(o.path_, std::string());
        line_ = std::exchange(o.line_, std::string());
        dev_ = o.dev_;
        ino_ = o.ino_;
    }
    return *this;
}

int SaveLock::hold(const std::string& target, const std::string& name, bool required, int wait_ms,
                   bool& busy) {
    if (held())
        return 0;
    static std::atomic<unsigned> made{0};
    const std::string path = lock_name(target);
    const std::string mark =
        std::to_string(std::time(nullptr)) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
    const std::string mine = hold_line(mark);
    const std::string lock = shown(path);
    const std::string unheld = name + ": could not be held alone for this save (";
    const std::string nothing = "); this save wrote nothing - ";
    const auto refuse = [&busy](int err, const std::string& text) {
        message(text);
        busy = true;
        return err != 0 ? err : EIO;
    };
    const auto not_ours = [&](const std::string& what) {
        return required ? refuse(EEXIST,
                                 unheld + lock + " is there and is no lock file of these programs: " + what +
                                     nothing + "remove " + lock + " if no program uses it, then save again")
                        : 0;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    Hold last;
    for (;;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            struct stat st {};
            const bool put = write_all(fd, mine.data(), mine.size()) && ::fstat(fd, &st) == 0;
            const int err = errno;
            ::close(fd);
            if (!put) {
                ::unlink(path.c_str());
                return required ? refuse(err, unheld + "its lock file " + lock +
                                                  " could not be made: " + std::strerror(err) + nothing +
                                                  "save it in a folder you may write, or on a local disk")
                                : 0;
            }
            path_ = path;
            line_ = mine;
            dev_ = st.st_dev;
            ino_ = st.st_ino;
            return 0;
        }
        const int err = errno;
        bool again = err == EINTR; // looked at again at once
        if (err != EEXIST && err != EINTR)
            return required ? refuse(err, unheld + "its lock file " + lock +
                                              " could not be made: " + std::strerror(err) + nothing +
                                              "save it in a folder you may write, or on a local disk")
                            : 0;
        if (err == EEXIST) {
            last = look_at_hold(path);
            if (last.kind == Hold::foreign)
                return not_ours(last.what);
            if (last.kind == Hold::gone)
                again = true;
            if (last.kind == Hold::left) {
                const int e = take_left(path, last.text, mark);
                if (e == 0)
                    message(lock + ": left by a save that did not finish (" + last.what +
                            "); taken for this save");
                else if (e != ENOENT && e != EAGAIN && e != EINTR)
                    // The folder does not let this user move it (another user's lock file in a
                    // sticky folder, a folder the user may not write).
                    return refuse(e, unheld + "its lock file " + lock +
                                         " was left by a save that did not finish (" + last.what +
                                         ") and could not be taken: " + std::strerror(e) + nothing +
                                         "remove " + lock + ", then save again");
                again = true;
            }
        }
        if (std::chrono::steady_clock::now() >= until) {
            if (last.kind == Hold::empty)
                return not_ours(last.what);
            return refuse(EBUSY, name + ": being written by another save (its lock file " + lock +
                                     " is there" + (last.what.empty() ? "" : ": " + last.what) + nothing +
                                     "save again once that one is done, or remove " + lock +
                                     " if no save of it is running");
        }
        if (!again)
            std::this_thread::sleep_for(std::chrono::milliseconds(kHoldPollMs));
    }
}

// Its line tells (a new one may be the same file number); where it cannot be read back (a network
// disk's I/O error, its mode changed), the file does.
bool SaveLock::own() const {
    if (path_.empty())
        return true;
    std::string text;
    struct stat st {};
    return read_small(path_, text) ? text == line_
                                   : errno != ENOENT && ::lstat(path_.c_str(), &st) == 0 &&
                                         st.st_dev == dev_ && st.st_ino == ino_;
}

void SaveLock::give_up() {
    if (!path_.empty() && own())
        ::unlink(path_.c_str());
    path_.clear();
    line_.clear();
}

} // namespace core::saves
