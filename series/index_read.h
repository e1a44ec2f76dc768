// The parts of reading a Tucson index (chronology) file that every program's chronology reader
// shares, around the decade lines that rawfmt::index_chron reads: where a chronology begins (its
// name line and title lines, or its first decade line), its first decade line's values put at
// their years, and what reading it found that is said alike. A decade line: columns 1-6 the
// site, 7-10 the year, then ten pairs of value (4 columns) and depth (3) for its decade's years.
#pragma once

#include <functional>
#include <string>

#include "series/raw_format.h"

namespace rawfmt {

// Whether a line reads as a decade line, its year right-aligned (column 10 not blank).
bool is_decade_line(const std::string& line);
// Whether a line may hold a chronology: not blank, and not the decade line of no-data pairs
// (9990, depth 0) that closes a chronology ending in a year ending in 9, whose year of five
// digits (10000) keeps it from reading as the next decade.
bool index_has_data(const std::string& line);
// Whether a line is a damaged line of a chronology: a line of numbers (holds_numbers) with data
// that does not read as a decade line. It is data, never a title.
bool index_damaged(const std::string& line);
// The site code of a decade line as a chronology's name: columns 1-6, or 1-5 when column 6
// carries a year's sign.
std::string index_site_name(const std::string& line);

// What begins the next chronology of a file.
enum class IndexStart {
    decade,    // its first decade line is in hand
    damaged,   // a damaged line is in hand where a title or decade line was due
    end,       // the end of the file (or a failed read: status)
    no_decade, // a name line and three more lines without a decade line (the last in hand)
};
struct IndexHead {
    IndexStart kind = IndexStart::end;
    // The name line's columns 21-40, trimmed; a chronology without title lines (its first line a
    // decade line, or a damaged one) by its site code.
    std::string name;
    int status = -1; // end: -1 the end of the file, else the failed read's status
};

// From the line in hand (`line`, numbered `at`): passes blank lines over, then takes a decade
// line as a chronology without title lines, else a name line (not a line of numbers)
// and up to three more lines that are not blank before the first decade line. A name line
// followed by no decade line up to the end of the file is said ("<file> line <n> - a name line
// without decade lines, not read") unless only no-data lines follow. next(status) reads the next
// line into `line` and counts `at`: false at the end of the file (status -1) or on a failed read.
// `line` and `at` start with the file's first line; at the end of the file nothing is in hand.
IndexHead chronology_start(std::string& line, const int& at, const std::function<bool(int&)>& next,
                           const std::string& file);

// Puts the values of a first decade line whose year is not a decade's at the pairs of their
// own years, so that every later line keeps the years it names. A line padded before the
// year's pair (9990, or value and depth 0) is left as it is. One whose values begin in pair 1
// and whose last pairs are padding is left-aligned: its pairs move to the year's place, said.
// Any other holds values before the year's place that do not fit it: they are not read (their
// pairs become padding), said. `where` begins each message ("<file> line <n> - ").
void align_first(std::string& line, const std::string& where);

// Says what reading a chronology found that both programs read alike: decades left out (read as
// years without data) and lines read from another year than their own. `file` and the number
// of the chronology's first decade line (`first_line`) name the lines. Also said: years of 9990
// (no data) with a depth above 0, which index_chron reads as years without data.
void say_read(const IndexChron& c, const std::string& file, int first_line);

// Whether the chronology holds no year with data; if so it is not read, said with its name (a
// reader whose bank takes only chronologies with data).
bool no_year_with_data(const IndexChron& c, const std::string& file, const std::string& name);

} // namespace rawfmt
