// The keep folder: where a file written in place (core/whole_file.h) has its earlier text kept on
// disk while it is written, so that a program killed part-way leaves that text whole. It lies in
// the user's home folder, "~/.tree-ring/earlier" followed by the file's folder as an absolute
// path without links (for /data/site/gp.rwl: ~/.tree-ring/earlier/data/site/), so that a start
// in a folder finds the copies of its own files and of those in the folders below it. A copy is
// "<name>.saving-XXXXXX" while it is made, then "<name>.earlier-XXXXXX"; it stays locked while
// its save runs, and is removed once the file holds its earlier text or the new one whole.
#pragma once

#include <string>
#include <sys/types.h>

namespace core::saves {

// The keep folder of the files in the folder `real` (an absolute path without links); "" when
// there is no home folder.
std::string keep_folder(const std::string& real);

// A copy of a file's earlier text in the keep folder, while its save runs.
struct KeptCopy {
    std::string path; // "" for none
    int lock = -1;    // the descriptor that holds its lock
    off_t size = 0;   // the bytes of earlier text
    char last = '\n'; // its last byte ('\n' when empty)
};

// Copies the text of the open file `from` (the file `target`, named `name` by the user) whole and
// flushed to the disk into the keep folder, in pieces; `kept` gets the copy, locked. Returns 0 or
// the errno of what failed: a copy that cannot be made is said ("<name>: to be written in place,
// its earlier text must first be kept in <folder>, which failed (<reason>); ..."), a file that
// cannot be read is left to the caller to say; nothing is left in the keep folder then.
int keep_copy(const std::string& name, const std::string& target, int from, KeptCopy& kept);

// Writes the copy `path` over the open file `to` from its start; false (errno set) when it cannot.
bool copy_back(const std::string& path, int to);

// The copies kept for the files of `folder` (with `below`, of the folders below it too): a copy
// still being made, or one that holds what its file holds now, is removed; any other is said
// ("<file>: a save writing it in place did not finish; its earlier text is kept in <copy>"),
// again when `again`, else once in a run. A copy another running save holds is passed over; one
// whose lock the system answers no question about is never removed, and said (kUnasked after it)
// when it holds other than its file.
void tell_kept(const std::string& folder, bool again, bool below);

// After a save wrote the file `target` (named `name`) anew and whole: the copies a save of it
// that did not finish left are no longer its earlier text. Each is removed and that is said
// once ("<name>: saved whole; the earlier text a save that did not finish kept in <copy> is
// removed"); one another running save holds, or whose lock cannot be asked, is passed over.
void drop_superseded(const std::string& name, const std::string& target);

} // namespace core::saves
