// The parts the save roads, the lock file, the keep folder and the look for leftovers share: paths
// and how they are shown, writing whole, files made under a name no other file has, and the calls
// by which a save asks a disk for its locks, second names, modes and owners, each with a seam
// through which a test answers as a disk that refuses them would.
#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace core::saves {

// Writes n bytes at once, again after an interruption; false (errno set) when they cannot be.
bool write_all(int fd, const char* p, std::size_t n);
// Copies what the open file `from` holds from its start (read by position: where it stands is
// left alone) to where `to` stands, in pieces; `size` gets the bytes copied and `last` the last
// of them ('\n' for none). Returns 0, or the errno of what failed, with `reading` telling whether
// reading `from` failed (else writing `to`).
int copy_text(int from, int to, off_t& size, char& last, bool& reading);
// Flushes to the disk the folder of `path` (names made, renamed or removed in it).
void sync_folder(const std::string& path);

// The folder part of a path ("." for a bare name) and its own name.
std::string folder_of(const std::string& path);
std::string own_name(const std::string& path);
// A name in a folder ("." names the file alone).
std::string in_folder(const std::string& folder, const std::string& name);
// The folder of `path` as an absolute path without links ("" when it cannot be found).
std::string real_folder(const std::string& path);
// A name shown to the user: relative to the working folder where it lies within it, "~/..."
// within the home folder, else as it is.
std::string shown(const std::string& path);

// The marks of the names a save leaves, each followed by six characters of kChars.
inline constexpr char kSaving[] = ".saving-";
inline constexpr char kEarlier[] = ".earlier-";
inline constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr int kUnique = 6;

// A file's own name as the start of a longer name: cut to stay within the system's limit.
std::string name_stem(const std::string& path);
// Creates `<stem><six characters>` that no file has, empty with `mode` (less what the system
// takes from a new file), open for writing on the returned descriptor and locked (flock) so that
// a look for leftovers passes it over while this program uses it; `avoid` (a second kind of name
// with the same characters) is left free too. Returns -1 on failure, errno set.
int make_unique(const std::string& stem, std::string& made, mode_t mode, const std::string& avoid = "");
// Whether the file `st`, under the name `name`, is one make_unique made in this run (a copy in the
// keep folder keeps its six characters as it takes its second kind of name).
bool made_here(const struct stat& st, const std::string& name);
// The name beside `target` for its new text (or, with kEarlier, its earlier file's second name),
// made as make_unique makes it.
int make_beside(const std::string& target, std::string& temp, mode_t mode, const char* kind = kSaving);

// Opens the file `path` to ask for its lock (ask_lock): to read and write where this user
// may, as a network system answers the question only so, else to read; -1 when it cannot be opened.
// Changes nothing.
int open_to_ask(const std::string& path);
// What the system answers when asked for the lock of a save's file.
enum class LockState {
    free,   // no program holds it the other way: the lock is the asker's until it closes the file
    held,   // another program holds it, shared or not: a save of its own running
    unasked // the system refuses the question (a network system without a lock service, a file
            // open only to read there): whether a save holds it cannot be known
};
// Asks for the lock `op` (LOCK_SH or LOCK_EX) of the open file `fd`, without waiting.
LockState ask_lock(int fd, int op);
// How ask_lock asks for the lock (flock's form): a test puts in a system that refuses the question.
// Returns the one it replaces; nullptr restores flock.
using LockAsk = int (*)(int fd, int operation);
LockAsk set_lock_ask(LockAsk ask);
// The calls by which a save locks a file (flock's form), gives a file a second name (link's),
// its mode (fchmod's) and its owner (fchown's), which some systems refuse: a test puts in one
// that answers as such a system does. Each returns the one it replaces; nullptr restores the
// system's own. The save roads call them through lock_file, link_file, mode_file and own_file.
LockAsk set_save_lock(LockAsk lock);
using LinkCall = int (*)(const char* from, const char* to);
LinkCall set_link_call(LinkCall call);
// The rename by which a new file takes a name only where no file has it (renameat2 with
// RENAME_NOREPLACE: EEXIST when one has; EINVAL, ENOSYS or EOPNOTSUPP where the disk does no such
// rename): a test puts in one that answers as such a disk does, or makes the file meanwhile.
// Returns the one it replaces; nullptr restores the system's own. Called through rename_new.
using RenameCall = int (*)(const char* from, const char* to);
RenameCall set_rename_call(RenameCall call);
using ModeCall = int (*)(int fd, mode_t mode);
ModeCall set_mode_call(ModeCall call);
using OwnerCall = int (*)(int fd, uid_t uid, gid_t gid);
OwnerCall set_owner_call(OwnerCall call);
int lock_file(int fd, int operation);
int link_file(const char* from, const char* to);
int rename_new(const char* from, const char* to);
int mode_file(int fd, mode_t mode);
int own_file(int fd, uid_t uid, gid_t gid);
// Whether two files hold the same bytes (false when either cannot be read); read in pieces.
bool same_text(const std::string& a, const std::string& b);
// Whether the leftover `path` (st) is to be said: always when `again` (a program's start), else
// only the first time it is met in this run.
bool to_say(const std::string& path, const struct stat& st, bool again);

} // namespace core::saves
