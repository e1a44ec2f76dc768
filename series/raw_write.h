// Writers of the series store's ring-pool arrays as raw data files (Tucson decadal, compact,
// Heidelberg) and of the pith file that goes with them, in the layouts the raw readers take.
// Series are written in sort order: sort position k is series detdata::tre(k).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "core/array.h"

namespace stand {

// Tucson decadal layout, 0.001 units, end marker -9999, missing rings -9990; all series. A
// name's 8th character "-" is written as "_" (column 8 is where a year's sign goes).
void write_raw(std::string_view name, const core::Vec1<double>& a);
// The same for the series at sort positions first to last (an empty file when first > last).
void write_rawft(std::string_view name, const core::Vec1<double>& a, int first, int last);
// Compact layout, header ending "(19F4.0)~", in 0.01 units when any value of the pool array exceeds 9.8,
// else in 0.001 units; missing rings -999.
void write_compact(std::string_view name, const core::Vec1<double>& a);
// Heidelberg layout, "Unit=1/1000 mm", ten values a line, missing rings -9990; the name
// follows "KeyCode=" without trailing blanks.
void write_heidel(std::string_view name, const core::Vec1<double>& a);
// Pith file: name (10, its 8th character "-" as "_" as in Tucson files), pith year (6), pith
// offset distance in cm (8); all series.
void write_pith(std::string_view name);
// The same for the series at sort positions first to last.
void write_pithft(std::string_view name, int first, int last);

// The first `width` characters of a name, blank-padded, with a "-" in column `sign` written as
// "_": in a Tucson line that column carries the sign of a year, so a "-" there would read back
// as a year before 0 (series names in column 8 of raw files, site codes in column 6 of
// chronology files).
std::string name_field(std::string_view name, int width, int sign);

// An output text file of the writers. A failed open or write shows the error box once (the
// status detdata::ios is the errno of the failed operation) and abandons the file: nothing
// more is written to it.
class OutFile {
  public:
    OutFile() = default;
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    // Takes over another's file; a file of its own is closed without a word (a module reset).
    OutFile(OutFile&& o) noexcept : f_(std::exchange(o.f_, nullptr)) {}
    OutFile& operator=(OutFile&& o) noexcept {
        if (this != &o) {
            if (f_ != nullptr)
                std::fclose(f_);
            f_ = std::exchange(o.f_, nullptr);
        }
        return *this;
    }
    ~OutFile();
    // The same open file; two closed files are equal.
    bool operator==(const OutFile& o) const { return f_ == o.f_; }

    // Creates the file, replacing any of that name, or appends to it (creating it when
    // missing) when app; false after the error box labelled `label` with the file name.
    bool open(std::string_view name, bool app, std::string_view label);
    // Writes text and a line end; false (after the error box label + errname, the first time)
    // when the line cannot be written. flush passes the line on at once, so that a failure is
    // told at the line that failed.
    bool put(std::string_view text, std::string_view label, std::string_view errname, bool flush = false);
    bool is_open() const { return f_ != nullptr; }
    // Closes the file; a failure of the last lines is told with label + errname.
    void close(std::string_view label, std::string_view errname);

  private:
    void fail(std::string_view label, std::string_view errname);
    std::FILE* f_ = nullptr;
};

} // namespace stand
