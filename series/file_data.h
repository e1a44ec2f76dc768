// The series files' own module data (namespace stand): the chronology output file that the
// chronology writers share, and the problem count of the raw file being read. Each file sees
// its part under the names it uses.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "series/raw_write.h"

namespace stand {

// Written by: the chronology writers (crn_open, crn_close, save_crn, write_index: crnf, crnname),
// the raw readers (problems), every text file opened for writing (written; the figure sets'
// browser empties it) and the line reader's test hook (TextFile::fail_reads_after: fail_at,
// fail_err). Worker threads: none use it.
struct FileData {
    OutFile crnf;              // the chronology output file
    std::string crnname;       // the name it was opened with
    rawfmt::Problems problems; // of the raw file being read: the first five shown, the rest counted
    int problem_depth = 0;     // readers open on that file (one called inside read_rft shares its count)
    std::vector<std::string> written; // files opened for writing since last emptied, each once, in order
    std::size_t fail_at = 0; // with fail_err, reads of files opened later fail past this many bytes (tests)
    int fail_err = 0;        // 0: reads do not fail

    bool operator==(const FileData&) const = default;
};
inline FileData file_data;

// Program-start state: no file open (a chronology file left open is closed without a word).
inline void reset_files() { core::renew(file_data); }

// Notes that a text file was opened for writing (created, replaced or appended to).
inline void note_written(std::string_view name) {
    auto& w = file_data.written;
    if (std::find(w.begin(), w.end(), name) == w.end())
        w.emplace_back(name);
}

} // namespace stand
