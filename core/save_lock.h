// The lock file by which a save holds a file alone where the system's locks cannot (a file not
// there yet has nothing to lock; a network home whose lock service does not answer): made, read,
// judged, taken from a save that did not finish, and given up. core/whole_file.h uses it.
//
// A lock file "<name>.lock" beside the file is made only where none is (O_EXCL) and holds one
// line, "save lock: pid <pid> on <host> machine <machine-id> boot <boot-id> start <ticks> <mark>"
// ("-" for what cannot be read; lock files of earlier releases hold "save lock: pid <pid> on
// <host> <mark>"): its process on this machine, the machine's identity and its start, the
// process's start in clock ticks after the boot (/proc/<pid>/stat), which tells the process from
// a later one given the same number, and a mark of the save's own.
//
// A lock file found is judged by its holder, never by its age alone: one of this machine is held
// while its process runs (the same number and start, within this boot); one of another machine
// is held until it is kStaleHoldS old by the disk's own clock (a file made beside it gives the
// disk's time), as a server's clock may run far from this one's. A file under that name that
// these programs did not make (empty, other text, a symbolic link, a folder) is never taken nor
// removed: the save is refused in words naming it.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace core::saves {

inline constexpr char kHoldMark[] = "save lock: pid ";
// The age, on the disk's clock, after which another machine's lock file was left by a save cut
// short, in seconds.
inline constexpr int kStaleHoldS = 600;

// This machine's name ("" when it has none).
std::string host_name();
// Reads the first 512 bytes of a small file; false (errno set) when it cannot be opened or read
// (a file that could not be read is never taken for an empty one).
bool read_small(const std::string& path, std::string& text);
// The start of process `pid` in clock ticks after the boot, as /proc/<pid>/stat gives it ("" when
// it cannot be read).
std::string start_of(pid_t pid);

// The lock file of `target`: "<target>.lock", a name too long to take ".lock" cut (two such
// names then share one lock file, which holds both alone).
std::string lock_name(const std::string& target);
// The line this process's lock file holds, with the save's own mark.
std::string hold_line(const std::string& mark);

// A lock file as judged.
struct Hold {
    enum Kind {
        gone,    // no file under the name (given up meanwhile)
        held,    // a save that may be running holds it; `what` names it, and its age elsewhere
        left,    // left by a save that did not finish; `what` says why
        unread,  // a regular file that cannot be read; `what` says why
        empty,   // empty: maybe a save between making it and writing its line, maybe not ours
        foreign, // not one these programs made; `what` says what it is
    } kind = gone;
    std::string what;
    std::string text; // what it holds (a regular file read)
};
// Judges the lock file of text `text` and state `st`; `disk_now` gives the disk's time (-1 when
// it cannot), asked only for another machine's.
Hold judge_hold(const std::string& text, const struct stat& st, const std::function<std::time_t()>& disk_now);
// Judges the file under `path` as it is now (lstat: a link is never followed).
Hold look_at_hold(const std::string& path);
// The disk's time in the folder of `path`: the time of a file made there for a moment (-1 when
// none can be made).
std::time_t disk_now(const std::string& path);

// The name a lock file `lock` left by a save is moved to while it is taken (`mark`: the taker's
// own digits and dashes), hidden beside it and cut to fit the system's limit for one name.
inline constexpr char kTaken[] = ".taken-";
std::string taken_name(const std::string& lock, const std::string& mark);
// Whether a file's own name is one taken_name gives.
bool is_taken_name(const std::string& name);
// Removes the lock file `path` judged left, holding `text`: moved aside first and removed only
// where it is still that file (its text, the mark included), else given back, so that two saves
// that find one left never both take it. 0, or the errno (EAGAIN: another file stood there;
// ENOENT: removed meanwhile).
int take_left(const std::string& path, const std::string& text, const std::string& mark);

// A save's hold by a lock file, from hold() to give_up() (or its end); moved, the hold goes along.
class SaveLock {
  public:
    SaveLock() = default;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    SaveLock(SaveLock&& o) noexcept;
    SaveLock& operator=(SaveLock&& o) noexcept;
    ~SaveLock() { give_up(); }

    // Holds `target` by its lock file for the save of `name` (as the user named it). A lock file
    // of a save that may run, or an empty one, is waited for up to `wait_ms`, then the save is
    // refused (EBUSY); one left by a save that did not finish is said and taken, or, where this
    // user may not move it, the save is refused naming it. A file that is no lock file of these
    // programs, and a lock file that cannot be made, refuse a save that must be held alone
    // (`required`); without it the save goes on unheld (0). A refusal is said and sets `busy`.
    int hold(const std::string& target, const std::string& name, bool required, int wait_ms, bool& busy);
    // Whether a lock file is held (made by hold and not given up).
    bool held() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // Whether the lock file made is still this save's own (none held: true): another save may have
    // taken it meanwhile, when the holder is on another machine and ran past kStaleHoldS.
    bool own() const;
    // Removes the lock file while it is this save's own; the hold ends either way.
    void give_up();

  private:
    std::string path_; // the lock file made ("": none)
    std::string line_; // the line it holds
    dev_t dev_ = 0;    // and the file it is, for when that line cannot be read back
    ino_t ino_ = 0;
};

} // namespace core::saves
