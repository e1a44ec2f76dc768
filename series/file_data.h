// The series files' own module data (namespace stand): the chronology output file that the
// chronology writers share, and the problem count of the raw file being read. Each file sees
// its part under the names it uses.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "series/names.h"
#include "series/raw_write.h"

namespace stand {

// Written by: the chronology writers (crn_open, crn_close, save_crn, write_index: crnf, crnname;
// write_ind, site_code: crn_left_out, crn_sites, crn_sites_renamed; crn_left_out_hint: crn_left_hint;
// save_crn: saved_crn, saved_chron), rawfmt::Together while a save of several files is open
// (together), rawfmt::OneSave while one save is open (one_save),
// the raw readers (problems, blocks_noted), every text file put in place (written; the figure sets'
// dispatchers empty it) or by read_open (read; likewise) and the line reader's test hook
// (TextFile::fail_reads_after: fail_at, fail_err). Worker threads: none use it.
struct FileData {
    OutFile crnf;        // the chronology output file; a save set takes only its open file
    std::string crnname; // the name it was opened with
    // Of the chronology file open: series left out (values its decade lines cannot hold), what
    // its message says to do, the site codes its blocks took and those made unique to take them.
    std::vector<std::string> crn_left_out;
    std::string crn_left_hint;
    std::vector<std::string> crn_sites;
    std::vector<rawfmt::Renamed> crn_sites_renamed;
    rawfmt::Problems problems; // of the raw file being read: the first five shown, the rest counted
    int problem_depth = 0;     // readers open on that file (one called inside read_rft shares its count)
    std::vector<std::string> written; // files put in place since last emptied, each once, in order
    std::vector<std::string> read;    // files opened by read_open since last emptied, each once, in order
    std::size_t fail_at = 0; // with fail_err, reads of files opened later fail past this many bytes (tests)
    int fail_err = 0;        // 0: reads do not fail
    std::vector<std::string> blocks_noted; // raw files (path|size|time) whose passed-over blocks were told
    std::string saved_crn; // the Tucson chronology file the chronology save last wrote whole ("": none)
    int saved_chron = 0;   // its chronology that save wrote (the chronology by year, else the first), from 1
    rawfmt::Together* together = nullptr; // the save whose files are put in place together (none open)
    rawfmt::OneSave* one_save = nullptr;  // the save whose failure is said once (none open)

    bool operator==(const FileData&) const = default;
};
inline FileData file_data;

// Program-start state: no file open (a chronology file left open is closed without a word).
inline void reset_files() { core::renew(file_data); }

// A file as it stands: its path, size and time of last change ("" parts when it cannot be
// seen), so that a note said about a file is said again only after the file changes.
inline std::string file_stamp(const std::string& file) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(file, ec);
    std::error_code size_ec, time_ec;
    const auto size = std::filesystem::file_size(file, size_ec);
    const auto when = std::filesystem::last_write_time(file, time_ec);
    return (p.empty() ? file : p.string()) + "|" + (size_ec ? "" : std::to_string(size)) + "|" +
           (time_ec
                ? ""
                : std::to_string(
                      std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count()));
}

// Notes that a text file was put in place (created, replaced or appended to): one that failed
// is not this run's.
inline void note_written(std::string_view name) {
    auto& w = file_data.written;
    if (std::find(w.begin(), w.end(), name) == w.end())
        w.emplace_back(name);
}

// Notes that a file was opened for reading.
inline void note_read(std::string_view name) {
    auto& r = file_data.read;
    if (std::find(r.begin(), r.end(), name) == r.end())
        r.emplace_back(name);
}

} // namespace stand
