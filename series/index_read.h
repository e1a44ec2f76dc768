// The parts of reading a Tucson index (chronology) file that every program's chronology reader
// shares, around the decade lines that rawfmt::index_chron reads: where a chronology begins (its
// name line and title lines, or its first decade line), its first decade line's values put at
// their years, what reading it found that is said alike, and the one walk of a file's
// chronologies (IndexWalk) that the readers and the chronology writers (numbering what they
// append) take. A decade line: columns 1-6 the site, 7-10 the year, then ten pairs of value (4
// columns) and depth (3) for its decade's years.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "series/fields.h"
#include "series/problems.h"
#include "series/text_file.h"

namespace rawfmt {

inline constexpr int kNoData = 9990; // an index year without data
struct IndexLine {
    std::string site;     // columns 1-6
    int year = 0;         // columns 7-10 with the sign of column 6
    int v[10]{}, d[10]{}; // the ten pairs
    bool tail = false;    // text holding a digit follows column 80 (passed over: index_tail)
};
// False when a field does not read as an integer. What follows column 80 is no part of the
// pairs (a label such as "  STD", other text after a blank); a digit right after column 80 (a
// depth pushed past the line) or a decade line with a value other than 9990 in it (the next line
// joined to it) is damage. Text after a blank that holds none ("  IND  123") is passed over.
bool parse_index(std::string_view line, IndexLine& l);
// Why a line of numbers does not read as a decade line, named as the raw readers name a field:
// the first of the year and the ten pairs that does not read ("value 3 (columns 25-28) \" 95x\":
// no number, \"x\" at column 28"), else text past column 80 that is damage ("text past column 80
// \"...\""), else its first ten columns ("columns 1-10 \"ABC  1 960\": no site and year of a
// decade line").
std::string index_fault(std::string_view line);
// The text after column 80 of a line that holds a digit, without the blanks around it: passed over
// by the readers, and said; empty for none.
std::string_view index_tail(std::string_view line);
// Whether a pair pads a line rather than holding a year: 9990, or a value and depth of 0 (as
// blank pairs read).
inline bool index_filler(int value, int depth) { return value == kNoData || (value == 0 && depth == 0); }
// Whether a line holds numbers in columns 7-80 (three or more; damaged fields holding a digit,
// such as "5x002" or a year "19O0", fewer than half as many, may be among them;
// a word makes a title; text after column 80 is not looked at), or is a decade line by its
// columns (15 or more of the 20 fields of columns 11-80 read as integers in their own columns,
// whatever else the line holds: a letter in a depth, values of 1000 or more running into depths
// over 99; no digit in column 81): a data line, read or said as one, never a title or header
// line passed over.
bool holds_numbers(std::string_view line);
// Whether a decade line is one of the chronology of site `site` (columns 1-6; 1-5 where either
// carries the sign of a year below -999 in column 6).
bool same_site(std::string_view line, const std::string& site);
// A line whose site and year stand one column right of their fields (a blank added among columns
// 1-10): the first blank among them (from 0) whose removal leaves a decade line with no digit past
// column 80 that `fits` takes, that line in `unshifted`; npos for none.
std::size_t added_blank(std::string_view line, const std::function<bool(const IndexLine&)>& fits,
                        std::string& unshifted);
// What is said of such a line read without the blank at `at` (from 0) as `site`'s `year` line:
// "\"<columns 1-11>\": the site and year one column right of their fields (a blank added at column
// <n>?), read as <site>'s <year> line".
std::string added_blank_text(std::string_view line, std::size_t at, const std::string& site, int year);

// Reading the decade lines of one chronology into rows from its first year. The two programs
// differ in the rules below; index_chron takes them as arguments and says where it stopped, so
// that each reader keeps its own messages.

// Which pair of the first line is the first row.
enum class IndexFirst {
    place, // the pair of the line's year in its decade (1953 pair 4, -5 pair 6); the year is the first
    // The leading fillers (index_filler) are passed over. On a decade year's line the first year is that of
    // the first other pair (a line of ten 9990 gives no row); on another year's line the year
    // is the first, from the first other pair (a line with data from pair 1 reads so), or from
    // the year's own pair when the 9990 run past it (a first year without data).
    fillers,
};
// Which lines after the first belong to the chronology. Each line's year must be the one due
// after the line before (the decade after; the second line's any year after the first's within
// ten); a later decade than due leaves the decades between as years without data (IndexChron::
// gaps) when the line after it carries on from it, is a later decade still, is no line of the
// chronology or is none (a later decade followed by a line of an earlier or another year is a
// stray year, such as 2970 for 1970); any other year ends the chronology before that line
// (IndexEnd::stray), save a line of no data at all (the closing line of a chronology whose year
// does not fit its field). A decade line's values go to the rows of its own year: years left
// out are years without data, and the fillers (index_filler) of the line before that run past it are dropped;
// where values run past it the line's rows are shifted, said in IndexChron::shifts.
enum class IndexNext {
    // Decade lines of the first line's site, the year right-aligned in columns 7-10 (the first
    // line's too); a line that is none ends the chronology (IndexEnd::next).
    decades,
    // Every line up to a blank line or the end of the file.
    unblank,
};
// Which trailing 9990 are not part of the chronology.
enum class IndexTail {
    last_line, // those of the last line after its last other value
    last_rows, // those among the last 11 rows
};
struct IndexRules {
    IndexFirst first = IndexFirst::place;
    IndexNext next = IndexNext::unblank;
    IndexTail tail = IndexTail::last_rows;
    int capacity = 0; // rows the reader can store
    // More rows than that: the first `capacity` are kept and the chronology is read to its end
    // (cut); else reading stops at once (IndexEnd::full). Trailing 9990 that the tail rule drops
    // are no rows.
    bool cut = false;
};
struct IndexRow {
    int value = 0; // thousandths; kNoData a year without data
    int depth = 0;
};
// Why index_chron stopped: the end of the file, a read error (status), a line of the chronology
// that does not read, a line that does not continue it (left in `line`), a line whose year does
// not follow (left in `line`), or full (see cut).
enum class IndexEnd { eof, read_error, bad_line, next, stray, full };
struct IndexGap {
    int at = 0;           // number of the line after the gap (1 the chronology's first)
    int from = 0, to = 0; // the years without data
};
// A line whose values are not read from its own year: the rows before it run past that year
// with values (a first line left-aligned whose values reach into the next decade).
struct IndexShift {
    int at = 0;      // number of the line (1 the chronology's first)
    int year = 0;    // its year
    int read_at = 0; // the year its first value was read as
};
// What the reader noted of one line of a chronology, said with the line: the text it passed over
// after column 80 or between two decade lines, a line that ends inside a pair, a line that goes
// on in the next line (a line end inside it), a decade line that repeats the line before it
// (passed over), a depth blank between two values (read as written: depth 0, the next value as
// its columns hold it), a value blank beside its depth (read as written: value 0), a line whose
// site and year stand one column right of their fields (read without the blank added: added_blank).
struct IndexNote {
    enum Kind { tail, cut_short, runs_on, between, repeated, blank_depth, blank_value, shifted };
    Kind kind = tail;
    int at = 0; // number of the line (1 the chronology's first)
    // cut_short: the year of the pair cut; blank_depth, blank_value: of the blank field; runs_on,
    // between, repeated: the year of the line (before)
    int year = 0;
    int column = 0; // cut_short: the line's last column; shifted: the blank's (from 0)
    // tail, between: the text passed over; blank_depth: the value, depth and next value;
    // blank_value: the pair; shifted: the line as it stands
    std::string text;
};
struct IndexChron {
    std::string site;           // columns 1-6 of the first line
    int first = 0;              // the year of row 1
    std::vector<IndexRow> rows; // from the first year, at most `capacity`
    IndexEnd end = IndexEnd::eof;
    int lines = 0;              // lines of the chronology read, the first one included
    int at = 0;                 // read_error, bad_line, stray: the number of the line (1 the first)
    int year = 0;               // stray, other: the year of that line
    int due = 0;                // stray, other: the year due there
    std::vector<IndexGap> gaps; // decades left out, in the order met
    int status = 0;             // read_error: the status of the read
    bool cut = false;           // rows were left out for the capacity (rules.cut)
    // next (decades): the site of the decade line that ended the chronology where its year was
    // due, when that is another site's; empty otherwise.
    std::string other;
    std::vector<IndexShift> shifts; // lines not read from their own year, in the order met
    // Rows of 9990 (no data) with a depth above 0, read as years without data (depth 0): how
    // many, and the year of the first.
    int nodata_depth = 0, nodata_first = 0;
    std::vector<IndexNote> notes; // in the order met
    // A line read ahead of the one that ended the chronology and not taken: the reader's next line
    // (`ahead_status` the status of that read, false for none).
    bool has_ahead = false;
    std::string ahead;
    int ahead_status = 0;
    int taken = 0; // lines read after the first, the one read ahead and not taken aside
};
// Reads the chronology whose first line is in `line`. next(line, status) reads the following
// line into `line`: false at the end of the file (status -1) or on a read error. After a read
// error or a line that does not read the rows are those read so far. A line of the chronology
// that repeats the decade line before it (its text, trailing blanks aside) is passed over, noted.
// In decades (IndexNext), a decade line shorter than 80 columns whose next line goes on with its
// pairs (the two read as one decade line) is read as one line, and a line that is no line of
// numbers between two decade lines of the chronology (the next decade due) is passed over; both
// noted. A line where the next decade is due whose site and year stand one column right of their
// fields is read without the blank added where it then is that decade's line of the site, noted.
// A line that is no decade line of the chronology is read with the line after it as one (a line
// end inside it), noted, where the two make a decade line of its site and either the line is
// shorter than a site and year (columns 1-10) and the two make the decade due, or `cr` (where
// given: whether the line next() gave last ended with a lone CR) says that a lone CR ended it while
// the line after ends otherwise (a CR inside it; any decade of the site).
void index_chron(std::string& line, const std::function<bool(std::string&, int&)>& next,
                 const IndexRules& rules, IndexChron& c, const std::function<bool()>& cr = {});

// Whether a line reads as a decade line, its year right-aligned (column 10 not blank).
bool is_decade_line(std::string_view line);
// Whether a line may hold a chronology: not blank, and not the decade line of no-data pairs
// (9990, depth 0) that closes a chronology ending in a year ending in 9, whose year of five
// digits (10000) keeps it from reading as the next decade.
bool index_has_data(std::string_view line);
// Whether a line is a damaged line of a chronology: a line of numbers (holds_numbers) with data
// that does not read as a decade line. It is data, never a title.
bool index_damaged(const std::string& line);
// The site code of a decade line as a chronology's name: columns 1-6, or 1-5 when column 6
// carries a year's sign.
std::string index_site_name(const std::string& line);

// What begins the next chronology of a file.
enum class IndexStart {
    decade,  // its first decade line is in hand
    damaged, // a damaged line is in hand where a title or decade line was due
    end,     // the end of the file (or a failed read: status)
};
struct IndexHead {
    IndexStart kind = IndexStart::end;
    // The name line's columns 21-40, trimmed; a chronology without title lines (its first line a
    // decade line, or a damaged one) by its site code.
    std::string name;
    int status = -1; // end: -1 the end of the file, else the failed read's status
};

// What the readers say as they read a chronology file (core::message; quiet for a writer that only
// walks a file).
using IndexSay = std::function<void(const std::string&)>;
IndexSay index_say();

// From the line in hand (`line`, numbered `at`): passes blank lines over, then takes a decade
// line as a chronology without title lines, else a name line (not a line of numbers) and the
// lines that are not blank up to the first decade line. A title holds three lines, the name line
// and two more: where it holds more, a line that repeats the line before it is passed over ("<file>
// line <n> - repeats line <m>, passed over") and so are the lines past the third ("<file> line <n>
// - a title line past the third passed over: "<text>"", or "<file> lines <a>-<b> - <k> title lines
// past the third passed over"). A name line followed by no decade line up to the end of the file
// is said ("<file> line <n> - a name line without decade lines, not read") unless only no-data
// lines follow. next(status) reads the next line into `line` and counts `at`: false at the end of
// the file (status -1) or on a failed read. `line` and `at` start with the file's first line; at
// the end of the file nothing is in hand. In a title of the published layout (the site in columns
// 1-6 and the line's number in column 8 on each line, the name line 1) a line of numbers numbered
// 2 or 3 in its place is a title line of codes, not a damaged decade line. With `peek` (the line
// after the one in hand, not taken), two more readings: a line of numbers that is no decade line
// by its columns, between a title line and a line of text, is a title line passed over ("<file>
// line <n> - a line of numbers between title lines passed over: "<text>""); and a line shorter
// than a site and year (columns 1-10) followed by the rest of a decade line with data (no blank
// line between) is that chronology's first decade line split by a line end where its site's next
// decade line follows them: read as one ("<file> line <n> - the <year> line goes on in line <n+1>
// (a line end inside it): read as one line"; the name line the part: a chronology without
// title), else said and not joined ("<file> line <n> - "<part>": with line <n+1> it would make
// <site>'s <year> line (a line end inside it?), but no <site> line of <year+10> follows: not
// joined").
IndexHead chronology_start(std::string& line, const int& at, const std::function<bool(int&)>& next,
                           const std::string& file, const IndexSay& say = index_say(),
                           const std::function<bool(std::string&)>& peek = {});

// Puts the values of a first decade line whose year is not a decade's at the pairs of their
// own years, so that every later line keeps the years it names. A line padded before the
// year's pair (9990, or value and depth 0) is left as it is. One whose values begin in pair 1
// and whose last pairs are padding is left-aligned: its pairs move to the year's place, said.
// Any other holds values before the year's place that do not fit it: they are not read (their
// pairs become padding), said. `where` begins each message ("<file> line <n> - ").
void align_first(std::string& line, const std::string& where, const IndexSay& say = index_say());

// Says what reading a chronology found that both programs read alike: decades left out (read as
// years without data), lines read from another year than their own and the notes of its lines.
// `file` and the number of the chronology's first decade line (`first_line`) name the lines. Also
// said: years of 9990 (no data) with a depth above 0, which index_chron reads as years without data.
void say_read(const IndexChron& c, const std::string& file, int first_line,
              const IndexSay& say = index_say());

// Whether the chronology holds no year with data; if so it is not read, said with its name (a
// reader whose bank takes only chronologies with data).
bool no_year_with_data(const IndexChron& c, const std::string& file, const std::string& name);

// ---- A file's chronologies in the order every reader meets them

// The rules of the bank's reader (Kesta's and Sylvor's, the comparison tools'): the first line's
// leading 9990 passed over, decade lines of the first line's site, the last line up to its last pair
// with data, at most 10000 years kept (the bank's column), the rest read.
inline constexpr IndexRules kBankRules{IndexFirst::fillers, IndexNext::decades, IndexTail::last_line, 10000,
                                       true};

// What the walk met in a file.
enum class IndexMet {
    read,    // a chronology read (chron); the walk goes on after it, unless it ended on a stray year
             // or filled the reader's rows (chron.end full: nothing of it said, the walk ends)
    damaged, // a line of a chronology does not read: that chronology is passed over, the walk goes on
    failed,  // a read failed: the walk ends
};
struct IndexBlock {
    IndexMet met = IndexMet::read;
    std::string name;   // its name line's columns 21-40, trimmed, or its site code
    int start = 0;      // number of its first line (its name line or its first decade line)
    int first_line = 0; // read: the number of line 1 of chron (lines of chron counted from it)
    // damaged: the number of the line that does not read and which line of the chronology it is
    // (1 where its first decade line was due).
    int bad_at = 0, bad_row = 0;
    std::string why; // damaged: what in that line does not read (index_fault)
    // damaged: the site code that names the chronology where no title names it whole (columns 1-6
    // of its first decade line, or of the line that does not read where that is its first)
    std::string site;
    int status = 0;   // failed: the status of the read (chron.end read_error: a read of its rows)
    IndexChron chron; // read: its rows and how it ended
};

// Walks the chronologies of a file as every reader reads them: each chronology's start
// (chronology_start), its first line aligned (align_first) and its lines read (index_chron, said by
// say_read), and after a damaged line the rest of that chronology's lines passed over (lines of
// numbers of its site whose decades follow on; a decade line of its site at or before a decade passed
// begins a chronology of its own). The walk ends at the end of the file, on a failed read and after
// a chronology that ended on a stray year. The line in hand is
// `line` (the reader's own buffer), read by `read` (false at the end of the file, status -1, or on a
// failed read).
class IndexWalk {
  public:
    using Read = std::function<bool(std::string&, int&)>;
    IndexWalk(std::string& line, Read read, std::string file, const IndexRules& rules,
              IndexSay say = index_say());
    IndexWalk(const IndexWalk&) = delete;
    IndexWalk& operator=(const IndexWalk&) = delete;
    // Whether the line `read` gave last ended with a lone CR (TextFile::ended_by_cr), for the
    // joins of a decade line a CR inside it split (index_chron); without it no line is joined so.
    void lone_cr(std::function<bool()> cr) { cr_ = std::move(cr); }
    // Reads the file's first line; false for a file without one (status -1) or a failed read.
    bool begin(int& status);
    // Goes on from the line in hand, numbered `at`, where another reading of the file left it.
    void resume(int at) {
        at_ = at;
        in_hand_ = true;
    }
    // Whether another chronology may follow: blank lines passed over (and a damaged chronology's
    // lines), a line in hand. False at the end of the walk; status() then says a failed read.
    bool more();
    // The next chronology met; false at the end of the walk.
    bool next(IndexBlock& b);
    // The number of the line in hand (0 before the first).
    int at() const { return at_; }
    // -1, or the status of a failed read that ended the walk outside a chronology's rows.
    int status() const { return status_; }
    // A line the walk read ahead and has not handed out (Vimo counts what stands after its chronology).
    bool ahead(std::string& line) const;
    // The chronologies that follow (read or damaged), met as the walk meets them with `rules`'
    // first, next and tail rules, quietly and keeping no rows: what stands after the chronology a
    // reader took. The walk ends with them.
    int count_rest(const IndexRules& rules);

  private:
    bool get(std::string& into, int& status);
    // The line after the one in hand, read ahead (once) and handed out by the next get; false at
    // the end of the file or on a failed read (met again by that get).
    bool peek(std::string& after);
    // A damaged first decade line whose site and year stand one column right of their fields (a
    // blank added among columns 1-10): read without that blank, said, where it then reads as a
    // decade line of no digit past column 80 and the line after is its site's next decade line.
    // The line after is read ahead. `name` becomes the chronology's site.
    bool unshift_first(std::string& name);
    bool pass_damaged();
    std::string& line_;
    Read read_;
    std::function<bool()> cr_;
    std::string file_;
    IndexRules rules_;
    IndexSay say_;
    int at_ = 0;
    bool in_hand_ = false, ended_ = false;
    bool has_ahead_ = false;
    std::string ahead_;
    int ahead_status_ = 0;
    std::string passing_; // the site of a damaged chronology whose lines are passed over next ("": none)
    int status_ = -1;
    bool told_ = false; // a failed read that ended the walk was handed out as a block
};

// The chronologies of a Tucson chronology file as the bank's reader reads them (quietly), for a
// writer that adds to the file: the file's lines, each chronology read with its name and first
// line, in the bank's order, and where the reader stops before the end of the file and why. With
// a `limit` (above 0) the walk stops once that many chronologies are read, as a writer that numbers
// what it adds needs no more of the file.
struct IndexFileWalk {
    // The file was read to its end or to the limit (false: it could not be opened, or a read failed).
    bool opened = false;
    bool full = false; // the walk stopped at the limit, the rest of the file not read (lines 0)
    int lines = 0;     // lines of the file (a last line without a line end counts)
    struct Chron {
        std::string name;
        int start = 0;      // its first line (its name line or its first decade line)
        int first_line = 0; // its first decade line
    };
    std::vector<Chron> read;
    int stop_at = 0;      // the line at which the reader stops before the end of the file (0: none)
    std::string stop_why; // what stops it there
};
IndexFileWalk walk_index_file(const std::string& file, int limit = 0);

} // namespace rawfmt
