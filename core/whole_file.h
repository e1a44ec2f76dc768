// Every file the programs write goes through here, so that a save is whole or leaves the user's
// file untouched. A file is written beside its target under a fresh name (".<name>.saving-XXXXXX"
// in the target's folder, never a name a user's file has), flushed to the disk and closed, and
// only then takes the target's name; an append writes the earlier text and what is added beside
// it the same way, so that a save cut short (a full disk, a killed program) leaves the earlier
// file whole. The target is the file a symbolic link leads to (the link stays). A file replaced
// keeps the earlier file's mode, its owner where the system allows it, else its group, and its
// extended attributes (access lists among them); what cannot be kept is said, once per save and
// once the file is in place (a disk that keeps no mode or owner, such as FAT through FUSE, is no
// reason to refuse it; that it keeps no mode is said once a run for that disk). A new file gets
// what the system gives a file made in its folder (the folder's group and default access list,
// the process's mask).
//
// Where a file put beside the target could not take its name or keep its group (the user may
// not write the folder; the folder is sticky and the file another user's; the user is in no
// group of the file and writes it by an access list), the file is written in place. Its earlier
// text is first copied whole to the keep folder (core/keep_folder.h), never held in memory: a
// failed save gives the file its earlier text back from the copy and removes the copy, and
// where it cannot (or the program is killed part-way) the copy stays and is named; a later save
// that writes the file anew whole removes such a copy, said. While a file is written in place
// no other save writes it: one that tries is refused and said. A save built on the file's earlier
// text (an append, or a text read from the file under open_alone) holds the file alone from open
// to commit: another such save waits a moment for it, then builds on the text it put in place, or
// is refused and said; a save that writes the file anew whole from its own store may replace
// another. The lock is held on the file's open descriptor (flock, which the system frees with a
// program that ends), and after it is taken the name is checked to still hold that file. A file
// not there yet, and a file on a system that keeps no locks (a network home whose lock service
// does not answer), is held by its lock file "<name>.lock" beside it (core/save_lock.h), made only
// where none is and removed at the commit or abandon; every save of a file whose lock file a save
// holds waits for it or is refused in words, a save anew on such a system too. A lock file is
// judged by its holder: one a save cut short left (its process gone from this machine; another
// machine's older than 10 minutes by the disk's clock) is said and taken, or, where this user may
// not move it, the save is refused in words naming it; a file of that name these programs did not
// make is never taken. Where none can be made, a save built on the earlier text is refused in
// words. A save held by its lock file and written in place writes its text aside first, unnamed
// in the keep folder beside the earlier text (the user's own disk), and puts it in place only once
// its lock file is checked to be still its own: one whose lock file another save took writes
// nothing and gives nothing back; one whose text could not be written aside says where and why. A new file
// made by such a save takes its name only where no other save made it meanwhile (refused and said otherwise):
// by a second name (a hard link) made only where none is, or, on a system that keeps no second names (FAT and
// exFAT disks, through FUSE or not; sftp and SMB mounts), by a rename that never replaces a file while its
// lock file holds it (where the disk does no such rename, by a rename once the name is seen free). A file the
// user may not write (no write permission, or marked read-only for every user) is refused with EACCES, as
// opening it would be; so is one to be written in place or appended to that the user may not read.
//
// A save that did not finish leaves these names behind; the next save to the folder, and each
// program's start in its folder, says what they hold (core/leftovers.h).
#pragma once

#include "core/save_lock.h"
#include "core/save_stream.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace core {

class WholeFile {
  public:
    WholeFile() = default;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    WholeFile(WholeFile&& o) noexcept;
    WholeFile& operator=(WholeFile&& o) noexcept;
    // A file still open is abandoned: the target stays as it was.
    ~WholeFile();

    // Opens `name` to be written anew, or appended to when `append` (a missing file is then
    // written anew; a last line left without a line end is ended by an LF that goes first into
    // what is appended, so that the first line appended does not run on from it: an append
    // that writes nothing leaves the file as it was). Says first what leftovers of unfinished
    // saves its folder holds. Returns 0, or the errno of what failed (EACCES for a file or
    // folder the user may not write, or a file to append to or write in place that the user
    // may not read; EISDIR for a folder; EBUSY, said, for a file another save is writing in
    // place, or one to be written in place that another save is writing); nothing is changed
    // then. With crlf, the line end that ends an earlier last line left without one is CR LF.
    // An append holds the file alone (open_alone), the file there or not.
    int open(const std::string& name, bool append, bool crlf = false);
    // As open, for a save whose text is built on the file's earlier text: the file is held alone
    // until the commit or abandon, so that the text the file holds once this returns (read by its
    // name) stays its text; another save holding it is waited for up to kHoldWaitMs, then this
    // one is refused (EBUSY, said). A file that is missing is held by its lock file from this
    // first look (one made meanwhile by a save that held it is then built on); it takes its name
    // at the commit only where no other save made it meanwhile, else the commit is refused
    // (EBUSY, said).
    int open_alone(const std::string& name, bool append, bool crlf = false);
    // The longest wait of open_alone for another save of the file, in milliseconds.
    static constexpr int kHoldWaitMs = 2000;
    // Whether the last open or commit was refused in words already, naming the file and what to
    // do (another save holds or made it; it could not be held alone; the user may not lock it; its
    // earlier text could not be kept to write it in place): it needs no error box.
    bool busy() const { return busy_; }
    // The stream to write to while open (nullptr otherwise).
    std::FILE* stream() const { return f_; }
    bool is_open() const { return f_ != nullptr; }
    // Flushes the stream to the disk, closes it and puts the file in place. Returns 0, or the
    // errno of what failed (a text cut short by a full disk: that of the first write that failed):
    // everything written is then undone and the target is as it was (left_text() says otherwise
    // where it could not be).
    int commit();
    // Undoes what was written: the file beside the target is removed, a file written in place
    // gets its earlier text back.
    void abandon();

    // The name given to open().
    const std::string& name() const { return name_; }
    // Whether the target was there when it was opened (what a failure leaves: the earlier file,
    // or no file).
    bool existed() const { return existed_; }
    // Whether a failure is undone: false for a device or pipe, written as it is.
    bool undoable() const { return way_ != Way::direct; }
    // What a failed commit or an abandon left of the target, to tell the user: kept_text() when
    // it is as it was, else what it holds now and where the earlier text is.
    std::string left_text() const;

  private:
    friend class Together; // the steps of commit_together
    enum class Way {
        beside,   // written under a fresh name beside the target, which it then replaces
        in_place, // written into the target itself, its earlier text kept to put back
        direct    // a device or pipe, written as it is
    };
    int open_as(const std::string& name, bool append, bool crlf, bool alone);
    // The steps of open_as, each 0 or the errno of what failed.
    int look(struct stat& st);
    int may_open(const struct stat& st);
    void take_state(const struct stat& st, bool append);
    int open_road(const struct stat& st, int& fd);
    int start_stream(int fd);
    // The target's lock for this road, on a descriptor open on the file the name holds; 0, or
    // EBUSY (said) while another save holds it.
    int lock_target();
    // Holds the file by its lock file beside it, where no lock can be taken on the file; 0, or
    // the errno (said, busy()). Without `required`, a lock file that cannot be made, or a file of
    // that name these programs did not make, is passed over; `locked`: the file's own lock holds it
    // already (saves::SaveLock::hold).
    int hold_by_file(bool required = true, bool locked = false);
    // The descriptor of the target's lock when it was opened to read and write (-1 otherwise):
    // the road in place reads and writes the file through it, the road beside an append reads it.
    int locked_rw() const;
    int locked_readable() const;
    int open_beside(bool append);
    int open_in_place(bool append);
    // In place, held by a lock file: the stream writes the text aside, the target (`fd`) is
    // written at the commit. Returns the descriptor written aside or -errno (`fd` closed).
    int open_staged(int fd);
    // Flushes, syncs and closes the stream, the file ready to take its place; 0 or errno. Its
    // steps, each 0 or the errno of what failed:
    int finish();
    int flush_stream();                      // the stream's text onto its descriptor
    int end_text(int fd, struct stat& st);   // an append of nothing left as it was; a text cut to its length
    int keep_owner(int fd, struct stat& st); // beside: the earlier file's owner, mode and attributes
    int close_stream(int err);               // closes it; err, else the errno of the close
    int place_staged();          // in place, held by a lock file: the text written aside put in place
    int staging_failed(int err); // says where and why the text could not be written aside; err
    void say_lost();             // once in place: says what the file could not keep
    int make_new();              // a new file held alone takes its name; 0 or errno
    void give_back();            // an in-place file: its earlier text back
    void forget(bool drop_keep);
    bool own_hold() const { return hold_.own(); } // the lock file made is still this save's own
    int check_hold(); // before the file is put in place: 0, or EBUSY (said) if it was taken

    std::string name_;   // as given
    std::string target_; // the file written: the end of any chain of links
    std::string temp_;   // the file beside it (Way::beside) until it takes the target's name
    std::FILE* f_ = nullptr;
    saves::StreamTarget* out_ = nullptr; // what f_ writes to, while it is open
    Way way_ = Way::beside;
    bool active_ = false;   // opened and neither committed nor abandoned
    bool appended_ = false; // opened to append
    bool existed_ = false;
    bool line_end_ = false;  // an append: a line end was put first, to end the file's last line
    bool crlf_ = false;      // that line end is CR LF (the file's lines end so)
    bool unchanged_ = false; // after finish: an append that added nothing (the target is left)
    bool alone_ = false;     // held alone from open to commit (built on the earlier text)
    bool busy_ = false;      // refused in words (busy())
    off_t old_size_ = -1;    // the target's earlier length (-1: no regular file, none)
    mode_t mode_ = 0;        // the earlier file's mode
    uid_t uid_ = 0;          // and owner
    gid_t gid_ = 0;
    std::string left_;     // what a failure left when the target is not as it was ("": as it was)
    int lock_ = -1;        // holds the lock on the file beside the target while it is in use
    int target_lock_ = -1; // holds the lock on the target while it is written
    std::string keep_;     // in place: the copy of the earlier text in the keep folder
    int keep_lock_ = -1;   // and the lock on it while it is in use
    saves::SaveLock hold_; // the lock file "<target>.lock" this save made and holds, if any
    int place_fd_ = -1; // in place, held by hold_: the target, written at the commit from the stream's file
    bool wrote_in_place_ = false; // the target itself was written (a failure gives its earlier text back)
    // What the file put beside could not keep of the earlier one, said once it is in place: the
    // pieces in order, the one that is its mode (-1: none; said once a run for its disk).
    std::vector<std::string> lost_;
    int lost_mode_ = -1;
    dev_t lost_disk_ = 0;
};

// Several files put in place together: all, or none of them. Each is flushed and closed
// first; then they take their names one after the other, and when one cannot, those already
// put in place get their earlier files back (kept under a second name, a hard link, meanwhile;
// on a system without them such a file is put in place last) and new ones are removed again;
// the second names are removed. Returns 0 or the errno of what failed; every file is then as
// it was, or its left_text() says what it holds and under which name its earlier text is kept.
// Where the folder's system keeps no second names (some network and removable-disk systems),
// one file that replaces an earlier one there is put in place last, and the earlier files of
// any others are kept by a copy beside them meanwhile (a disk too full for the copy refuses the
// set before any file is put in place).
// A crash between two renames leaves the files put in place so far with their earlier files
// beside them (".<name>.earlier-XXXXXX") and the others' new texts not put in place
// (".<name>.saving-XXXXXX"), which core::say_leftovers tells.
int commit_together(const std::vector<WholeFile*>& files);

// What a failed save leaves, to tell the user after the error: "<name>: the earlier file is kept"
// when the file was there, else "<name>: nothing was written".
std::string kept_text(const std::string& name, bool existed);

// Whether `name` may be written anew (appended to when `append`): 0, or the errno an open or
// the commit would meet (EACCES for a file marked read-only or a folder the user may not write,
// EISDIR for a folder). A new file needs its folder to take it; an earlier file appended to, or
// written anew where a file beside it could not take its name (written in place), needs to be
// readable (its earlier text is kept). Creates nothing.
int may_write(const std::string& name, bool append = false);

// Writes `text` as the whole file `name` (appends it when `append`) through a WholeFile. Returns
// 0, or the errno of what failed; `existed` tells whether the file was there before (what a
// failure leaves: the earlier file, or no file). EBUSY: refused in words already (busy()), with
// what to do (the caller adds no error box).
int write_whole(const std::string& name, std::string_view text, bool append, bool& existed);

// Appends one line (and a line end) to the file `name` at once, creating it when missing; for
// small notes such as the wait lines of the window tests. Returns 0 or the errno.
int append_line(const std::string& name, const std::string& line);

// Whether the file `path` ends in a line without a line end (as other programs and editors leave
// it): its last byte is there and is neither a CR nor an LF. False for a missing or empty file,
// and for one that cannot be read (nothing is guessed). Changes nothing.
bool last_line_unended(const std::string& path);

// Forgets which disks were said in this run to keep no mode: the next save onto each says it
// again (for tests, which imitate such disks one after another in one run).
void forget_modes_said();

} // namespace core
