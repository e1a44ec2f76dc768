// The series files' own module data (namespace stand): the chronology output file that the
// chronology writers share, and the problem count of the raw file being read. Each file sees
// its part under the names it uses.
#pragma once

#include <string>

#include "series/raw_write.h"

namespace stand {

// The problems of one raw file: the first five are shown, the rest counted and named once;
// depth counts the readers open on it (a reader called inside read_rft shares its count).
struct ReadProblems {
    std::string file;
    int shown = 0, more = 0, depth = 0;
    bool explained = false; // a message has said why the file gave nothing more

    bool operator==(const ReadProblems&) const = default;
};

// Written by: the chronology writers (crn_open, crn_close, save_crn, write_index: crnf, crnname)
// and the raw readers (problems). Worker threads: none use it.
struct FileData {
    OutFile crnf;        // the chronology output file
    std::string crnname; // the name it was opened with
    ReadProblems problems;

    bool operator==(const FileData&) const = default;
};
inline FileData file_data;

// Program-start state: no file open (a chronology file left open is closed without a word).
inline void reset_files() { core::renew(file_data); }

} // namespace stand
