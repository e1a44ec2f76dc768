// Vimo's writers: the cores of the current file as a raw file in one of the three layouts, the
// current file's chronology as a Tucson index file "Index.prn" or a column table "Column.prn",
// and the record writers of one series that also serve the core operations and the import of
// ring-measuring files.
//
// Widths are written in 0.001 mm (rounded, halves away from 0); missing rings as -9990 (Tucson,
// Heidelberg) or -999 (compact). Chronology values are written times 1000, years without data
// as 9990. A value that does not fit its field is clamped to the field and reported once per
// file. Every raw file written reads back through the readers with the same ids, years and
// widths.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vimoutil {

// A text file being written. A failed open or write shows the error box once (status in
// vimodata::ios) and nothing more is written to the file; later calls are quiet no-ops.
class OutFile {
  public:
    OutFile() = default;
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    ~OutFile();

    // Creates or replaces the file, or appends to it (created when missing) when `app`; false
    // after the error box labelled `label` with the name.
    bool open(std::string_view name, bool app, std::string_view label);
    // Writes the line and a line end; false (after the error box labelled `label` with
    // `errname`, the first time) when it cannot be written.
    bool put(std::string_view line, std::string_view label, std::string_view errname);
    // Notes that a value was clamped to its field (reported once when the file is closed).
    void clamped() { clamped_ = true; }
    // Closes the file: a failure of its last lines is shown with the label "Write", then
    // clamped values are reported.
    void close();
    bool ok() const { return f_ != nullptr && !failed_; }

  private:
    std::FILE* f_ = nullptr;
    std::string name_;
    bool failed_ = false, clamped_ = false;
};

// The saved-series file of the listed name: its stem and dot followed by "RWW" when the name
// has an extension of one to three characters (or four: the name without it and "RWW"),
// otherwise the whole name followed by ".RWW".
std::string rww_name(std::string_view listed);

// Writes cores 1 .. nc of the current file to its saved-series file in the layout chosen by
// buttons 111 (Tucson), 112 (Heidelberg), 113 (compact); the file's name goes to message 21.
void write_raw();
// Writes column cf of the chronology bank to "Index.prn" (button 114) or "Column.prn" (115).
void write_ind();
void write_indcrn();
void write_colcrn();

// Append series slot k's record to an open file: Tucson decadal, Heidelberg, compact.
void write_rrec(int k, OutFile& out);
void write_hrec(int k, OutFile& out);
void write_crec(int k, OutFile& out);

} // namespace vimoutil
