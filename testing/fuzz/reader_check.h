// The readers' cross-check shared by the fuzz targets and their corpus replay: the same bytes
// are read by Kesta's reader into its store and by Vimo's reader into its store, under each
// line end (LF, CR LF, CR CR LF, a lone CR). A program must read the same under every line end,
// and the two programs must agree on the names, years and values of every series both took.
// A difference is a fault unless one of them said it: a text naming the series (its whole name)
// and a year where they differ (a chronology by its line, as its readers name it), the series
// or the file not read, or the table of differences below names it. Problems past those shown are
// read from the problems report the reading wrote, as the user reaches them; the count alone
// ("n more problems in <file>") excuses nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzzcheck {

// Which readers see the bytes: the raw layouts (Tucson decadal, compact, Heidelberg by
// detection) or a Tucson chronology file.
enum class Layout { raw, chron };

// One series as a store holds it after a read: its name (the chronology's site code for a
// chronology, empty in Vimo's bank), its first year, values (mm, or index units for a
// chronology) and flags (1 measured / 0 missing; a chronology's sample depth).
struct Series {
    std::string name;
    int first = 0;
    std::vector<double> values;
    std::vector<int> flags;
};

// What one program made of a file: the layout it saw (Vimo's list type, 0 for Kesta), whether
// the reader took the file, the series in its store and every text it said, in order (then the
// lines of the problems report it wrote, each after "problems.prn: ").
struct Reading {
    int kind = 0;
    bool took = false;
    std::vector<Series> series;
    std::vector<std::string> said;
    // Kesta's raw reading: each series' pith year and offset distance (mm), in store order.
    struct Pith {
        int year = 0;
        double mm = 0.0;
    };
    std::vector<Pith> piths;
};

// The two readings of one text, and the text.
struct Pair {
    Reading kesta, vimo;
    std::string text;
};

// Reads `text` (written byte for byte to a file in a private temporary folder) with both
// programs' readers of the layout; a raw file with `pith`, when given, as its pith file beside.
Pair read_both(Layout layout, std::string_view text, const std::string* pith = nullptr);

// The name the readers are given for a file of the layout (in the private folder).
const char* file_name(Layout layout);

// The text with every line end (LF, CR LF, CR CR LF, a lone CR, as the readers split lines)
// replaced by `end`.
std::string with_line_ends(std::string_view text, std::string_view end);

// What a text said names: line n ("line 12", "(line 12)", not "line 123"); a name or word, not
// inside a longer one ("AB1" not in "AB1X"); a year, as the number itself or within a span
// "<from> to <to>".
bool names_line(const std::string& text, int n);
bool names_word(const std::string& text, const std::string& word);
bool names_year(const std::string& text, long year);

// Whether Vimo's list shows the file as of another layout than the one read (a raw file as an
// index file or of no known layout; a chronology file as a raw file or of none): the file said
// not read as such.
bool listed_otherwise(const Reading& r, Layout layout);

// The differences between the programs' readings of one text that neither program said.
std::vector<std::string> compare(const Pair& p, Layout layout);

// The faults of one input: each program under each line end against itself under LF, and the
// two programs against each other under LF. Empty when all agree; else one description a fault.
// `lf`, when given, gets the readings under LF.
std::vector<std::string> check(Layout layout, std::string_view text, Pair* lf = nullptr);

// The differences between the programs that the check passes over, each with an input that
// shows it and the reason (the documented rule of each program that makes them differ).
struct Known {
    std::string what, example, reason;
};
const std::vector<Known>& known_differences();

} // namespace fuzzcheck
