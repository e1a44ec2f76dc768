// The readers' cross-check shared by the fuzz targets and their corpus replay: the same bytes
// are read by Kesta's reader into its store and by Vimo's reader into its store, under each
// line end (LF, CR LF, CR CR LF, a lone CR). A program must read the same under every line end,
// and the two programs must agree on the names, years and values of every series both took;
// a difference is a fault unless one of them said it (a message or an error naming the series,
// or why the file or the rest of it was not read), or the table of differences below names it.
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
// the reader took the file, the series in its store and every text it said, in order.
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
