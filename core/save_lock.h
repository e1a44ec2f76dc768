// The lock file by which a save holds a file alone where the system's locks cannot (a file not
// there yet has nothing to lock; a network home whose lock service does not answer): made, read,
// judged, taken from a save that did not finish, and given up. core/whole_file.h uses it.
//
// A lock file "<name>.lock" beside the file is made only where none is (O_EXCL) and holds one
// line, "save lock: pid <pid> on <host> machine <machine-id> boot <boot-id> start <ticks> pidns
// <pid space> <mark>" ("-" for what cannot be read; lock files of earlier releases hold "save
// lock: pid <pid> on <host> <mark>", or the line without its pid space): its process on this
// machine, the machine's identity and its start, the process's start in clock ticks after the boot
// (/proc/<pid>/stat), which tells the process from a later one given the same number, the pid
// space its number counts in (the link text of /proc/self/ns/pid: a sandbox or container has one
// of its own), and a mark of the save's own.
//
// A lock file found is judged by its holder, never by its age alone: one of this machine and pid
// space is held while its process runs (the same number and start, within this boot); one of
// another machine, or of another pid space of this one, is held until it is kStaleHoldS old by the
// disk's own clock (a file made beside it gives the disk's time), as a server's clock may run far
// from this one's. A lock file that cannot be read (another user's, private to that user) is judged
// by its age alone: past kStaleHoldS it holds no save, but it is never taken, as what made it
// cannot be told. A file under that name that these programs did not make (empty, other text, a
// symbolic link, a folder) holds no save and is never taken nor removed: a save that must be held
// by its lock file is refused in words naming it.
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
// This process's pid space, as the link /proc/self/ns/pid names it ("-" when it cannot be read).
std::string pid_space();

// A lock file as judged.
struct Hold {
    enum Kind {
        gone,    // no file under the name (given up meanwhile)
        held,    // a save that may be running holds it; `what` names it, and its age elsewhere
        left,    // left by a save that did not finish; `what` says why
        unread,  // a regular file that cannot be read, and may be a running save's (not past
                 // kStaleHoldS on the disk's clock, or its age unknown); `what` says why
        stray,   // a regular file that cannot be read, past kStaleHoldS: it holds no save, but is
                 // never taken (whose it is cannot be told); `what` says why
        empty,   // empty: maybe a save between making it and writing its line, maybe not ours
        foreign, // not one these programs made; `what` says what it is
    } kind = gone;
    std::string what;
    std::string text;      // what it holds (a regular file read)
    std::time_t ahead = 0; // held or unread: how far it is dated ahead of the disk's clock, in s
};
// Judges the lock file of text `text` and state `st`; `disk_now` gives the disk's time (-1 when
// it cannot), asked only for another machine's or pid space's.
Hold judge_hold(const std::string& text, const struct stat& st, const std::function<std::time_t()>& disk_now);
// Judges a lock file that could not be read (errno `err`; state `st`, its time by the disk's
// clock) by its age on the disk's clock.
Hold judge_unread(int err, const struct stat& st, const std::function<std::time_t()>& disk_now);
// Judges the file under `path` as it is now (lstat: a link is never followed).
Hold look_at_hold(const std::string& path);
// The disk's time in the folder of `path`: the time of a file made there for a moment (-1 when
// none can be made).
std::time_t disk_now(const std::string& path);
// The call by which a lock file, and the file made to read the disk's time, are looked at
// (fstat's form): a test puts in one that answers as a disk whose clock runs apart from this
// machine's. Returns the one it replaces; nullptr restores the system's own.
using StatCall = int (*)(int fd, struct stat* st);
StatCall set_stat_call(StatCall call);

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

// Says a lock file `path` that a save which did not finish left, and removes it (where this user
// may not move it, says what to do), said again when `again` (else only once in a run); the look
// for leftovers (core/leftovers.h) calls it for each "<name>.lock".
void tell_lock_file(const std::string& path, bool again);
// Removes a lock file a taking save left aside (`path`, a name taken_name gives) once it was left
// (its save gone), unsaid: it holds nothing of the user's. One of a running save (moved aside for a
// moment by a save that took it for left, and given back) stays.
void tidy_taken(const std::string& path);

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
    // of a save that may run is waited for up to `wait_ms`, then the save is refused (EBUSY); one
    // left by a save that did not finish is said and taken, or, where this user may not move it,
    // the save is refused naming it. A file that is no lock file of these programs (an empty one
    // once waited for, as a save may be between making it and writing its line), a lock file that
    // cannot be read and holds no save, and a lock file that cannot be made, refuse a save that
    // must be held alone (`required`); without it the save goes on unheld at once (0). A save the
    // disk's own lock already holds (`locked`: the lock file is looked at for a save on a machine
    // whose locks this one does not see) goes on past a lock file that cannot be read, said once
    // in a run. A refusal is said and sets `busy`.
    int hold(const std::string& target, const std::string& name, bool required, int wait_ms, bool& busy,
             bool locked = false);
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
