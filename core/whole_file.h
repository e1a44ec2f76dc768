// Every file the programs write goes through here, so that a save is whole or leaves the user's
// file untouched. A file written anew is written beside its target under a fresh name (made
// unique in the target's folder, never a name a user's file has), flushed to the disk and
// closed, and only then takes the target's name; an append goes to the file itself and is cut
// back to the file's earlier length when it fails. The target is the file a symbolic link leads
// to (the link stays); a file written anew keeps the earlier file's mode and, where the system
// allows, its owner. A file the user may not write (no write permission, or marked read-only
// for every user) is refused with EACCES, as opening it would be.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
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
    // that writes nothing leaves the file as it was). Appending needs only the user's
    // permission to write the file: a last byte that cannot be read is taken as ended. Returns
    // 0, or the errno of what failed (EACCES for a file or folder the user may not write,
    // EISDIR for a folder); nothing is changed then.
    int open(const std::string& name, bool append);
    // The stream to write to while open (nullptr otherwise).
    std::FILE* stream() const { return f_; }
    bool is_open() const { return f_ != nullptr; }
    // Flushes the stream to the disk, closes it and puts the file in place. Returns 0, or the
    // errno of what failed: everything written is then undone and the target is as it was.
    int commit();
    // Undoes what was written: the file beside the target is removed, an append cut back.
    void abandon();

    // The name given to open().
    const std::string& name() const { return name_; }
    // Whether the target was there when it was opened (what a failure leaves: the earlier file,
    // or no file).
    bool existed() const { return existed_; }
    // Whether a failure is undone: false for a device or pipe, written as it is.
    bool undoable() const { return !append_ || old_size_ >= 0; }

  private:
    friend int commit_together(const std::vector<WholeFile*>& files);
    int finish(); // flush, sync and close the stream; 0 or errno
    void forget();

    std::string name_;   // as given
    std::string target_; // the file written: the end of any chain of links
    std::string temp_;   // the file beside it (written anew), "" for an append
    std::FILE* f_ = nullptr;
    bool active_ = false; // opened and neither committed nor abandoned
    bool append_ = false; // written at the end of the target itself
    bool existed_ = false;
    bool line_end_ = false; // an append: an LF was put first, to end the file's last line
    off_t old_size_ = -1;   // an append: the length to cut back to (-1: no regular file, none)
    mode_t mode_ = 0;       // the mode to give the new file
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

// Several files written anew put in place together: all, or none of them. Each is flushed and
// closed first; then they take their names one after the other, and when one cannot, those
// already put in place get their earlier files back (kept under a second name, a hard link,
// meanwhile; on a system without them such a file is put in place last). Returns 0 or the errno
// of what failed; every file is then as it was. Appends take part as they would alone (cut back
// on failure).
// Where the folder's system keeps no second names (some network and removable-disk systems),
// all-or-none holds for at most one file that replaces an earlier one there: with two or more,
// one that fails after another took its name leaves that other one new, as nothing holds its
// earlier file to give back (new files are still removed, files with second names given back).
// A crash between two renames leaves the files put in place so far, with the earlier files'
// second names beside them.
int commit_together(const std::vector<WholeFile*>& files);

// What a failed save leaves, to tell the user after the error: "<name>: the earlier file is kept"
// when the file was there, else "<name>: nothing was written".
std::string kept_text(const std::string& name, bool existed);

// Whether `name` may be written anew (appended to when `append`): 0, or the errno an open or
// the commit would meet (EACCES for a file marked read-only or a folder the user may not write,
// EISDIR for a folder). A file written anew needs its folder to take the new file beside it, an
// append only the file's own write permission. Creates nothing.
int may_write(const std::string& name, bool append = false);

// Writes `text` as the whole file `name` (appends it when `append`) through a WholeFile. Returns
// 0, or the errno of what failed; `existed` tells whether the file was there before (what a
// failure leaves: the earlier file, or no file).
int write_whole(const std::string& name, std::string_view text, bool append, bool& existed);

// Appends one line (and a line end) to the file `name` at once, creating it when missing; for
// small notes such as the wait lines of the window tests. Returns 0 or the errno.
int append_line(const std::string& name, const std::string& line);

// Whether the file `path` ends in a line without a line end (as other programs and editors leave
// it): its last byte is there and is neither a CR nor an LF. False for a missing or empty file,
// and for one that cannot be read (nothing is guessed). Changes nothing.
bool last_line_unended(const std::string& path);

} // namespace core
