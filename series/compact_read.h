// The one parse of the compact raw layout, which Kesta, Sylvor and Vimo read with: each series
// a header "<count>=N <first year>=I <name> <exponent>(<per>F<width>.<decimals>)", read by its
// markers, then its values, <per> a line in fields of <width> columns.
//
// A header that does not read is said with its line and the reading goes on at the next
// header; one read with a character lost or added before its name, without a blank around its
// name, or with a damaged exponent, is said. A line of values off its grid is read by its blanks
// where they give the values due, said, a value whose own width changed named with its year
// where it is in doubt (one written right: where no blank moved it, keep_width_doubts), and a
// blank line among the values passed over, said; a line split in two by a CR inside it is read as one where
// the parts make a whole line of values or a header, said. A series whose values a header or the
// end of the file cut short, or with a blank value, a field that is no number or a line off its
// grid whose blanks give more or fewer values than due, is refused by name. A header whose count
// of values a line its lines do not hold (the first line holding fewer, or more than a line
// holds) is read by the count its lines bear, said, where every line bears it; else its series is
// refused naming the header. A header without a name ends the file, and what it leaves unread is
// said.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "series/fields.h"
#include "series/parsed.h"
#include "series/problems.h"
#include "series/text_file.h"

namespace rawfmt {

struct CompactHead {
    int count = 0, year = 0, e = 0;
    int per = 0, w = 0, d = 0; // values per line, field width, implied decimals
    std::string name;          // at most 12 characters
    // Columns (from 1) of the "=N" and "=I" markers and of the name's first character: 9, 19
    // and 22 in the writers' fixed columns.
    int n_col = 0, i_col = 0, name_col = 0;
    // An exponent that does not read (a sign or digit damaged: "q2", "-x", "x-2", "2-3"), as
    // written; `e` is then a minus with the digits after it as they stand ("x-2" -2, "2-3" -3),
    // else minus its digits ("q2" -2; the writers write -2 and -3), and without a digit -2 for
    // fields of 3 columns and -3 for others. Empty for an exponent that reads or is blank.
    std::string damaged_exponent;
    // The exponent read from the end of the name's word, no blank between them ("AB164w-2").
    bool exponent_joined = false;
    // A blank between a minus and the digits of the first year ("- 1940=I", read as -1940) or
    // of an exponent touching the format ("- 2(", read as -2): no number a writer writes so.
    bool year_minus_apart = false, exponent_minus_apart = false;
};
enum class Head { ok, blank_name, bad, none };
// Reads a header by its "=N" and "=I" markers and the format at its end, so fixed-column and
// left-aligned headers read alike: none when the markers are missing, blank_name when it has
// no name (which ends the file), bad when a field does not read, the count is negative, the
// first year is beyond +-kYearLimit or the exponent beyond +-300. A reader refuses a header
// that reads as ok but whose last year is beyond the limit (years_ok) as one that is bad.
Head compact_head(std::string_view line, CompactHead& h);
// Where a header near the writers' fixed columns ("=N" within a column of 9, the year's and the
// name's fields within one of theirs) has a character lost or added before its name: "\"=N\" at
// column 8 where 9 is due", "\"=I\" at column 18 where 19 is due" or "the name at column 23 where
// 22 is due" (the first of them); empty for a header in those columns or written otherwise.
std::string head_off_columns(const CompactHead& h);
// Whether a line is a compact header, one that reads or not (its markers are there).
bool is_compact_head(std::string_view line);
// A header split in two by a CR inside it: whether `first`, a line that ended with a lone CR
// and is no header that reads, and `next`, a line neither blank nor a header (and ended otherwise,
// CompactLines), make a header that reads (into `h`), as the parse joins them. Finding
// a file's layout takes its first header so.
bool split_compact_head(std::string_view first, std::string_view next, CompactHead& h);
// Factor that turns compact numbers into millimetres: units of 10^e mm; when e is 0, by the
// field width as the rule says. Dividing by a power of ten keeps decimal values exact.
struct Scale {
    double f = 1.0;
    bool divide = true;
    double apply(double v) const { return divide ? v / f : v * f; }
};
enum class NoExponent {
    kesta, // 0.01 mm for 3-column fields, else 0.001 mm
    vimo,  // 0.001 mm for 4-column fields, else 0.01 mm
};
Scale compact_scale(int e, int w, NoExponent rule = NoExponent::kesta);

// The lines of a compact file as its parse takes them. A CR inside a line ends it for the text
// reader: where a line ends with a lone CR, the next line goes on with it to make a whole one
// (join) and ends otherwise (LF, CR LF, in a file whose lines end so: a file of lines ended by
// lone CRs is read as with LF), the two are read as one, and lines are numbered as the file
// counts them, the two parts as one line.
class CompactLines {
  public:
    explicit CompactLines(TextFile& in) : in_(in), lines_(in) {}
    // The next line; status as read_line's.
    bool next(std::string& line, int& status) { return lines_.next(line, status); }
    // Joins the next line to `line` (the line next() gave last, ended by a lone CR) where that
    // line, ended otherwise in a file whose lines end so (JoiningLines), is neither blank nor a
    // compact header and the two make what `whole` takes; else the next line is kept for next().
    bool join(std::string& line, const std::function<bool(std::string_view)>& whole);
    // The number of the line read last.
    int line_number() const { return lines_.line_number() - lines_.joined(); }
    // What is left of the file from `first` on (rest_of_file), a line kept for next() with it.
    Rest rest(std::string_view first, const std::function<bool(std::string_view)>& begins);

  private:
    TextFile& in_;
    JoiningLines lines_;
};

// The values of one compact series, read from the lines after its header: `count` fields of
// h.w columns, h.per a line, as numbers with h.d implied decimals (blanks ignored), scaled to
// mm. Reading stops early at a line that is a compact header (left in `line`) or at the end of
// the file or a read error. A line short of the values due that the next line completes on the
// grid is read joined with it (split by a CR), said by the reader; a first line that holds fewer
// values than h.per, on the grid of its own count, sets the count a line (per_lines).
struct CompactData {
    std::vector<double> values; // mm, one per ring read; a field that is no finite number 0
    long blank_at = 0;          // ring number of the first blank field, 0 none
    long bad_at = 0;            // ring number of the first field that is no finite number, 0 none
    int bad_line = 0;           // the line of that field
    int bad_status = 0;         // EINVAL (no number) or ERANGE (not finite once scaled)
    std::string bad_what;       // what breaks that field's number (number_fault), for EINVAL
    // A line off its grid whose values cannot be read by its blanks (more or fewer than due), at
    // bad_line: its columns (trailing blanks aside), what broke its grid (grid_fault), its
    // values by blanks and those due.
    int grid_cols = 0;
    std::string grid_what;
    long grid_words = 0, grid_due = 0;
    // Lines off their grid read by their blanks (as many values as due) and blank lines passed
    // over among the values.
    LinesTaken by_blanks, blank_lines;
    std::vector<int> joined; // lines (their first part's number) joined with the next (CompactLines::join)
    // Values of the lines read by their blanks whose own width changed (width_changes), those
    // written right only where they do not read as values of their series moved by a blank
    // (keep_width_doubts) or were written with a leading zero, each read in mm.
    std::vector<WidthRead> widths;
    bool header = false; // a header line came before `count` values
    int status = 0;      // the status of a read that ended early (-1 the end of the file)
    // Ring number of the last field that is not blank, 0 none: where the values of a series cut
    // short stop (its last line may be shorter than its fields).
    long filled_to = 0;
    // Past the count (read when the count was reached): the values on the rest of the last line
    // and on the lines of values after it (no header, one field a number and each blank or
    // holding a digit), scaled, a field that is no number counted as 0 (more_broken), up to a
    // line that is none (left in `line`, `ahead` set) or the end of the file (status -1) or a
    // read error (status).
    std::vector<double> more;
    std::vector<int> more_lines; // the line of each of them
    bool more_broken = false;    // a field past the count is no number or follows a blank one
    bool ahead = false;
    int head_split_at = 0; // where that line is a header split in two by a CR, joined: its first part's line
    // A line of values written twice (CopyWatch), where the values run past the count and read
    // clean: passed over (`values` and `more` without it), or the values without it too few.
    LineCopy copy;
    // Where the first line of values holds fewer than the header's count a line, every field of
    // its width filled, and the second bears that count too (or the header's count is more than
    // a line holds): that count, by which the series was read, and the line (0: the header's).
    int per_lines = 0, per_line_at = 0;
};
// The unit of a series' values by the count a line its lines bear, where the header's count is
// not theirs (CompactData::per_lines, or the header's own count where the reading goes back to
// it): an exponent damaged past reading a digit may be told by the lines.
using LinesUnit = std::function<Scale(int per)>;
void compact_data(CompactLines& in, std::string& line, const CompactHead& h, long count, const Scale& scale,
                  CompactData& d, const LinesUnit& unit = {});

// The error-box labels of a program's reader: a header line, the values.
struct CompactLabels {
    const char* header;
    const char* values;
};

struct CompactRules {
    CompactLabels labels{"Readc1", "Readc3"};
    // The unit of values whose header gives no exponent.
    NoExponent no_exponent = NoExponent::kesta;
};

// Parses the compact file open on `in` (no line read yet) into `out`, within `room`; the
// problems are said through `problems`. A header whose exponent is damaged past reading a digit
// ("-", "-q") takes the exponent the file's other headers of its field form (values a line and
// their width; the count a line its lines bear where that is not the header's) agree on, for
// which the file is read again by its name `file`; where they give none or differ, the width's
// usual unit. A lone minus whose digit stands before the lines' count in the header's count
// ("-(216F5.0)" over lines of 16) takes that digit.
void parse_compact(TextFile& in, const std::string& file, const CompactRules& rules, const StoreRoom& room,
                   Problems& problems, Parsed& out);

} // namespace rawfmt
