// What a save may do with a file and the disk it lies on: the file a chain of links ends at,
// whether this user may write a file or make one in its folder, whether a file written beside an
// earlier one could take its name, and what a system's errno says it does not keep.
#pragma once

#include <string>
#include <sys/stat.h>

namespace core::saves {

// Whether an errno says the folder's system does not do the call at all ("not implemented", "not
// supported"), as FUSE file systems and network mounts answer for what they do not keep.
bool unsupported(int err);
// Whether link's errno says the folder's system keeps no second names (FAT or exFAT disks,
// through FUSE or not; sftp and SMB mounts): the file then takes its name by a rename.
bool no_second_names(int err);
// Whether renameat2's errno says the folder's system does no rename that never replaces (older
// kernels, some network and FUSE systems): the name is then looked at before a plain rename.
bool no_rename_new(int err);

// The file a chain of symbolic links ends at (the path itself when it is no link); err gets
// ELOOP for a chain too long, or the errno of a link that cannot be read.
std::string follow_links(const std::string& path, int& err);
// 0 when the existing file st may be written, else EACCES: no write permission for this user,
// or marked read-only for every user (refused even where the system would allow it); EISDIR for
// a folder.
int writable(const std::string& path, const struct stat& st);
// 0 when a new file may be made in the folder of `path`, else the errno.
int folder_writable(const std::string& path);
// Whether a file written beside the existing file `path` (st) could take its name and keep
// its group: its folder takes a new file, it is not a sticky folder where the file is another
// user's (the system refuses that rename to all but the owners of the file and the folder), and
// this user may give the new file the earlier file's group (a user in no group of the file, who
// may write it by an access list, could not: the file is then written in place, which keeps it).
bool beside_fits(const std::string& path, const struct stat& st);

} // namespace core::saves
