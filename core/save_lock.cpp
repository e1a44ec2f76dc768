#include "core/save_lock.h"

#include "core/message.h"
#include "core/save_parts.h"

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
// machine's identity, its boot, the process's start and its pid space ("-" or "": unknown).
struct HoldLine {
    long pid = 0;
    std::string host, machine, boot, start, space;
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
    // Without the pid space (an earlier release's) or with it.
    if ((w.size() != 10 && w.size() != 12) || w[3] != "machine" || w[5] != "boot" || w[7] != "start" ||
        (w.size() == 12 && w[9] != "pidns"))
        return false;
    l.machine = w[4];
    l.boot = w[6];
    l.start = w[8];
    if (w.size() == 12)
        l.space = w[10];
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

std::string count_of(long n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

// A span of time in words, from seconds: days past two days, else hours and minutes.
std::string span(std::time_t s) {
    if (s < 60)
        return "under a minute";
    const long m = static_cast<long>(s / 60), h = m / 60;
    if (h >= 48)
        return count_of(h / 24, "day");
    if (h == 0)
        return count_of(m, "minute");
    return count_of(h, "hour") + (m % 60 != 0 ? " " + count_of(m % 60, "minute") : "");
}

// The age of a lock file dated `stamp` on the disk's clock, in seconds; false when the disk's time
// cannot be read.
bool disk_age(std::time_t stamp, const std::function<std::time_t()>& disk_now, std::time_t& age) {
    const std::time_t now = disk_now();
    if (now < 0)
        return false;
    age = now - stamp;
    return true;
}
constexpr char kAgeUnread[] = "its age on the disk cannot be read";

// Whether a lock file of age `age` is dated ahead of the disk's clock: by more than a minute, as
// clocks drift that far.
bool dated_ahead(std::time_t age) { return age <= -60; }
// A lock file dated ahead, how far and how long it holds still (its offset and kStaleHoldS).
std::string ahead_words(std::time_t age) {
    return "dated " + span(-age) +
           " ahead of the disk's clock (a clock or time zone set apart from the disk's), so it holds " +
           span(kStaleHoldS - age) + " more";
}

StatCall stat_call = nullptr; // fstat

int stat_file(int fd, struct stat* st) { return (stat_call != nullptr ? stat_call : ::fstat)(fd, st); }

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

// Read at each call, not kept: a process forked after its parent entered a pid space of its own
// counts in that one.
std::string pid_space() {
    char buf[256] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", buf, sizeof buf - 1);
    const std::string s = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    return s.empty() || s.find_first_of(" \n") != std::string::npos ? std::string("-") : s;
}

std::string hold_line(const std::string& mark) {
    const pid_t me = ::getpid();
    const std::string start = start_of(me);
    return kHoldMark + std::to_string(me) + " on " + host_word(host_name()) + " machine " + machine_id() +
           " boot " + boot_id() + " start " + (start.empty() ? "-" : start) + " pidns " + pid_space() + " " +
           mark + "\n";
}

Hold judge_hold(const std::string& text, const struct stat& st,
                const std::function<std::time_t()>& disk_now) {
    if (text.empty())
        return {Hold::empty, "empty", text};
    HoldLine l;
    if (!parse_line(text, l))
        return {Hold::foreign, "it holds other text", text};
    const std::string pid = std::to_string(l.pid);
    const bool ids = known(l.machine) && known(machine_id());
    const bool here = l.host == host_word(host_name()) && (!ids || l.machine == machine_id());
    // Another boot of a machine of this name: this one before it last started where the identity
    // tells so, else judged as another machine's. Another pid space of this boot: its number
    // names no process here, so it is judged as another machine's too.
    const bool other_boot = known(l.boot) && known(boot_id()) && l.boot != boot_id();
    const bool other_space = known(l.space) && known(pid_space()) && l.space != pid_space();
    const std::string who =
        "process " + pid + (here && other_space ? " in another pid space" : "") + " on " + l.host;
    if (here && other_boot && ids)
        return {Hold::left, "made by " + who + " before it last started", text};
    if (here && !other_boot && !other_space) {
        if (::kill(static_cast<pid_t>(l.pid), 0) != 0 && errno == ESRCH)
            return {Hold::left, "its save (process " + pid + ") is gone", text};
        const std::string now = start_of(static_cast<pid_t>(l.pid));
        if (known(l.start) && !now.empty() && now != l.start)
            return {Hold::left, "its save (process " + pid + ") is gone; that number names a later process",
                    text};
        return {Hold::held, "held by " + who + ", which is running", text};
    }
    std::time_t age = 0;
    if (!disk_age(st.st_mtime, disk_now, age))
        return {Hold::held, "made by " + who + "; " + kAgeUnread, text};
    if (dated_ahead(age))
        return {Hold::held, "made by " + who + ", " + ahead_words(age), text, -age};
    return {age > kStaleHoldS ? Hold::left : Hold::held,
            "made by " + who + " " + ago(age) + " by the disk's clock", text};
}

Hold judge_unread(int err, const struct stat& st, const std::function<std::time_t()>& disk_now) {
    std::time_t age = 0;
    if (!disk_age(st.st_mtime, disk_now, age))
        return {Hold::unread, unreadable(err) + "; " + kAgeUnread, ""};
    if (dated_ahead(age))
        return {Hold::unread, unreadable(err) + "; " + ahead_words(age), "", -age};
    const std::string made = unreadable(err) + "; made " + ago(age) + " by the disk's clock";
    return age > kStaleHoldS ? Hold{Hold::stray, made + ", so it holds no save", ""}
                             : Hold{Hold::unread, made, ""};
}

namespace {

// A lock file `path` that could not be read (errno `err`; st: as lstat found it), judged by its
// time on the disk, which needs no right to read it.
Hold judge_unread_at(const std::string& path, int err, struct stat st) {
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat now {};
        if (stat_file(fd, &now) == 0)
            st = now;
        ::close(fd);
    }
    return judge_unread(err, st, [&path] { return disk_now(path); });
}

} // namespace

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
        return errno == ENOENT  ? Hold{}
               : errno == ELOOP ? Hold{Hold::foreign, "a symbolic link", ""}
                                : judge_unread_at(path, errno, st);
    char buf[512];
    ssize_t got = 0;
    do
        got = ::read(fd, buf, sizeof buf);
    while (got < 0 && errno == EINTR);
    const int err = errno;
    const bool regular = stat_file(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular)
        return {Hold::foreign, odd(st.st_mode), ""};
    if (got < 0)
        return judge_unread(err, st, [&path] { return disk_now(path); });
    return judge_hold(std::string(buf, static_cast<std::size_t>(got)), st,
                      [&path] { return disk_now(path); });
}

std::time_t disk_now(const std::string& path) {
    std::string made;
    const int fd = make_beside(path, made, 0600);
    if (fd < 0)
        return -1;
    struct stat st {};
    const bool got = stat_file(fd, &st) == 0;
    ::unlink(made.c_str());
    ::close(fd);
    return got ? st.st_mtime : -1;
}

StatCall set_stat_call(StatCall call) { return std::exchange(stat_call, call); }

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

// Running saves' lock files, files of that name these programs did not make, and lock files that
// cannot be read are left alone, unsaid.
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

void tidy_taken(const std::string& path) {
    if (look_at_hold(path).kind == Hold::left)
        ::unlink(path.c_str());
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

namespace {

// One save's attempt to hold a file by its lock file: what it is for, and how it says it.
struct Attempt {
    std::string path, lock, name, mark, mine; // the lock file and as shown; the file as named; the line
    bool required, locked;
    bool& busy;
    Hold last; // the lock file found at the last look

    int refuse(int err, const std::string& text) const {
        message(text);
        busy = true;
        return err != 0 ? err : EIO;
    }
    // Refuses a save that must be held alone; one that need not be goes on unheld.
    int unheld(int err, const std::string& why, const std::string& advice) const {
        return required ? refuse(err, name + ": could not be held alone for this save (" + why +
                                          "); this save wrote nothing - " + advice)
                        : 0;
    }
    int cannot_make(int err) const {
        return unheld(err, "its lock file " + lock + " could not be made: " + std::strerror(err),
                      "save it in a folder you may write, or on a local disk");
    }
    int not_ours(const std::string& what) const {
        return unheld(EEXIST, lock + " is there and is no lock file of these programs: " + what,
                      "remove " + lock + " if no program uses it, then save again");
    }
};

// What an attempt does next.
enum class Next {
    done,  // `result` is the answer
    again, // looked at again at once
    wait,  // looked at again after a moment, until the wait ends
};

// Makes the lock file where no file has its name and puts the save's line in it: done (`made`, with
// `st` the file made; else the errno or, where the save need not be held, 0), again
// (interrupted), or wait (a file has the name).
Next make(const Attempt& a, struct stat& st, bool& made, int& result) {
    const int fd = ::open(a.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int err = errno;
        if (err == EINTR || err == EEXIST)
            return err == EINTR ? Next::again : Next::wait;
        result = a.cannot_make(err);
        return Next::done;
    }
    const bool put = write_all(fd, a.mine.data(), a.mine.size()) && ::fstat(fd, &st) == 0;
    const int err = errno;
    ::close(fd);
    made = put;
    result = 0;
    if (!put) {
        ::unlink(a.path.c_str());
        result = a.cannot_make(err);
    }
    return Next::done;
}

// Goes past a lock file that cannot be read and holds the save no longer (a save the disk's own
// lock holds, or one past its age), said once in a run.
int go_past(const Attempt& a) {
    struct stat st {};
    if (::lstat(a.path.c_str(), &st) == 0 && to_say(a.path, st, false))
        message(a.name + ": goes on past its lock file " + a.lock + " (" + a.last.what + ")" +
                (a.locked
                     ? ", held by the disk's own lock - remove " + a.lock + " if no save of it is running"
                     : " - remove " + a.lock));
    return 0;
}

// Takes a lock file left by a save that did not finish: said, and looked at again; where this user
// may not move it (another user's lock file in a sticky folder, a folder the user may not write),
// the save is refused naming it.
Next take(const Attempt& a, int& result) {
    const int e = take_left(a.path, a.last.text, a.mark);
    if (e == 0)
        message(a.lock + ": left by a save that did not finish (" + a.last.what + "); taken for this save");
    else if (e != ENOENT && e != EAGAIN && e != EINTR) {
        result = a.refuse(e, a.name + ": could not be held alone for this save (its lock file " + a.lock +
                                 " was left by a save that did not finish (" + a.last.what +
                                 ") and could not be taken: " + std::strerror(e) +
                                 "); this save wrote nothing - remove " + a.lock + ", then save again");
        return Next::done;
    }
    return Next::again;
}

// What the file under the lock file's name means for the save, as it is now: a file that holds no
// save is gone past at once where the save need not be held by it.
Next judge_found(Attempt& a, int& result) {
    a.last = look_at_hold(a.path);
    result = 0;
    switch (a.last.kind) {
    case Hold::gone:
        return Next::again;
    case Hold::left:
        return take(a, result);
    case Hold::foreign:
        result = a.not_ours(a.last.what);
        return Next::done;
    case Hold::empty: // waited for where the save needs it: a save may be about to write its line
        return a.required ? Next::wait : Next::done;
    case Hold::stray:
        if (a.required)
            result = a.unheld(
                EEXIST, "its lock file " + a.lock + " is there: " + a.last.what + ", but is not taken unread",
                "remove " + a.lock + ", then save again");
        else
            result = go_past(a);
        return Next::done;
    case Hold::unread:
        if (!a.locked)
            return Next::wait;
        result = go_past(a);
        return Next::done;
    case Hold::held:
        return Next::wait;
    }
    return Next::wait;
}

// The save refused once the wait for a lock file has ended.
int give_in(const Attempt& a) {
    if (a.last.kind == Hold::empty)
        return a.not_ours(a.last.what);
    const std::string there = a.last.what.empty() ? "" : ": " + a.last.what;
    return a.refuse(EBUSY, a.name + ": being written by another save (its lock file " + a.lock + " is there" +
                               there + "); this save wrote nothing - " +
                               (a.last.ahead > 0
                                    ? "remove " + a.lock + " if no save of it is running, then save again"
                                    : "save again once that one is done, or remove " + a.lock +
                                          " if no save of it is running"));
}

} // namespace

int SaveLock::hold(const std::string& target, const std::string& name, bool required, int wait_ms, bool& busy,
                   bool locked) {
    if (held())
        return 0;
    static std::atomic<unsigned> made{0};
    const std::string path = lock_name(target);
    const std::string mark =
        std::to_string(std::time(nullptr)) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
    Attempt a{path, shown(path), name, mark, hold_line(mark), required, locked, busy, {}};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        int result = 0;
        struct stat st {};
        bool made = false;
        Next next = make(a, st, made, result);
        if (made) {
            path_ = path;
            line_ = a.mine;
            dev_ = st.st_dev;
            ino_ = st.st_ino;
        }
        if (next == Next::wait)
            next = judge_found(a, result);
        if (next == Next::done)
            return result;
        if (std::chrono::steady_clock::now() >= until)
            return give_in(a);
        if (next == Next::wait)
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
