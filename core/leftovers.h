// What a save leaves beside a file while it runs, and the look that says what saves cut short
// left. A save (core/whole_file.h) writes a file's new text beside it as
// ".<name>.saving-XXXXXX" until it takes the file's name, and, while the files of one save are put
// in place together, keeps each earlier file under a second name ".<name>.earlier-XXXXXX"; a file
// written in place has its earlier text copied to the keep folder (core/keep_folder.h). A save
// cut short (a full disk, a killed program) leaves these names behind.
//
// Only these names are taken for leftovers: the word "saving-" or "earlier-" before six letters
// or digits is this suite's own. Other programs' names that look alike are never touched nor said
// (rsync's ".<name>.XXXXXX" beside the file it receives, editors' ".<name>.swp" or ".#<name>").
#pragma once

#include "core/save_parts.h"

#include <string>
#include <sys/stat.h>

namespace core {

// Says, through core's message hook, what each leftover of a save that did not finish holds and
// whose it is: in `folder` and in each folder directly within it (where the programs save:
// work/, the figure sets' folders), ".<name>.saving-XXXXXX" (new text not put in place) and
// ".<name>.earlier-XXXXXX" (the earlier file, replaced by a set of files cut between its
// renames); in the keep folder, the earlier text of each file in `folder` or a folder below it
// that a save writing it in place left partly written. A leftover that holds nothing (empty, or
// the same as its file now) is removed; one another running program uses is passed over; one
// whose lock the system answers no question about (a network system without a lock service) is
// said when it holds something (kUnasked after it), never removed. Each program calls it at its
// start, when its window can show the texts; a save says, before it writes, only those of its
// own folder not yet said in this run. A lock file "<name>.lock" a save cut short left (judged by
// its holder, core/save_lock.h) is said and removed; one a save left aside while another took it
// (".<name>.lock.taken-<mark>") holds nothing of the user's: removed unsaid.
void say_leftovers(const std::string& folder);

namespace saves {

// Said after a leftover whose lock the system answers no question about.
inline constexpr char kUnasked[] =
    "; left in place: this disk does not say whether a save still running holds it";

// What a name left by a save tells: its kind and the file it was for.
struct LeftName {
    enum Kind { none, saving, earlier } kind = none;
    std::string own;
};
// Reads a name of a save's leftovers: hidden (beside the file, starting with a dot), else as
// in the keep folder.
LeftName left_name(const std::string& name, bool hidden);

// A file of a save's names as a look finds it: opened to ask for its lock (open_to_ask), asked,
// and checked, once asked, to be still under its name, so that a file a save put in place
// meanwhile is not taken for a leftover. A free one stays locked by the look until the object
// goes: one removed then is one no save uses (a save that has just made it and waits for its lock
// finds the name gone and makes another, make_unique).
class Leftover {
  public:
    enum State {
        gone,     // no longer a regular file under its name (put in place or removed meanwhile)
        held,     // a running save holds it (another program's, or one of this program's)
        free,     // no save uses it: its lock is the look's
        unasked,  // the system answers no question about its lock: it may be a running save's
        unopened, // this user cannot open it (another user's)
    };
    explicit Leftover(const std::string& path);
    ~Leftover();
    Leftover(const Leftover&) = delete;
    Leftover& operator=(const Leftover&) = delete;
    State state() const { return state_; }
    // What it is once asked (its size and owner).
    const struct stat& st() const { return st_; }
    // Removes a free one, its lock still held; whether it was removed.
    bool remove();

  private:
    std::string path_;
    int fd_ = -1;
    State state_ = gone;
    struct stat st_ {};
};
// The leftovers beside the files of `folder` and the copies kept for its files, said again when
// `again` (else only those not yet said in this run); with `below`, the copies kept for files in
// the folders below it too.
void tell_leftovers(const std::string& folder, bool again, bool below = false);

} // namespace saves
} // namespace core
