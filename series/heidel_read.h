// The one parse of the Heidelberg layout, which Kesta, Sylvor and Vimo read with: blocks of
// "key=value" lines (keys in any case) up to a "DATA:" line, then one value per ring, ten a
// line in 6 columns, one a line or apart by blanks.
//
// A block is placed by its keys whatever their order: DateBegin= and Length= (else DateEnd= and
// Length=) give its years; a DateEnd= that disagrees with them is said with the years read, and
// so is a date key given again with another year (the last in force). A key that does not read,
// a block without "DATA:", length or dates, years beyond the limit and mean curves are passed
// over by name, the rest of the file read. The last "Unit=" line of a block is in force; one of
// another size than the first is said. A line of values off its 6-column fields is read by its
// blanks where they give the values due, said, and a value of it whose own width changed (a digit
// lost or added) said with its year and value, unless it reads as a value of its series; a blank line among
// the values is passed over, said. A line of values or a key line split in two by a CR inside it is read as
// one line where the two parts make one of the block's layout, said.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "series/fields.h"
#include "series/parsed.h"
#include "series/problems.h"
#include "series/text_file.h"

namespace rawfmt {

// A date or count key not yet read: no value a key can hold (any int year is one).
inline constexpr long long kKeyUnset = std::numeric_limits<long long>::min();

// The key of a header line, "key=value" with the key in any case, in upper case ("KEYCODE",
// "DATEBEGIN", "DATEEND", "LENGTH", "UNIT", "DATAFORMAT", ...) and its value text (the rest of
// the line); false for a line that is no key line.
bool heidel_key(const std::string& line, std::string& key, std::string& value);
// The unit of a "Unit=" value by its size, however its blanks and case stand: a number (a
// decimal such as "0.01", a fraction such as "1/100", or none for 1) and "mm" or micrometres
// ("um", "micron", ...; no word is mm): the file units per millimetre that values are divided
// by ("1/100 mm" and "0.01 mm" 100, "1/10 mm" 10, "micron" 1000). A text that is no unit, or
// one outside 1 nm to 1 m, is read as 1/1000 mm, with `note` "Unit=<value> not known" for the
// reader to say. A unit understood that is none of 1/10, 1/100, 1/1000 and 1/10000 mm, or a
// fraction other than 1 over a whole number ("1/1009 mm", "2/100 mm", "1/10.0 mm", "mm"), or a
// number with a blank between two of its digits ("1/100 0mm"), is read as it stands (blanks
// aside), with `odd` "Unit=<value> unusual" for the reader to say: a damaged unit often still
// reads as one.
struct HeidelUnit {
    double divisor = 1000.0;
    std::string note; // empty for a unit understood
    std::string odd;  // empty for a usual unit, or one not understood
};
HeidelUnit heidel_unit(std::string_view value);
// A divisor as a unit: "1/100 mm", "mm", or the millimetres of one unit ("2.5 mm").
std::string unit_text(double divisor);
// The "Unit=" keys of one block: the last one is in force; a later one of another size than the
// first is a clash, said by the reader.
struct UnitKeys {
    HeidelUnit unit;
    bool given = false;
    std::string first; // the first key's value
    int line = 0;      // the line of the key in force
    std::string clash; // "Unit=<a> and Unit=<b> (line <n>) disagree", empty when none
    void add(std::string_view value, int line);
    // "<file> - <name>: <clash>, values read in <unit>", empty without a clash.
    std::string said(std::string_view file, std::string_view name) const;
};
// Whether the line begins with `what` in any case.
bool starts_upper(std::string_view line, std::string_view what);
// Whether a block's "DATA:" line and its DataFormat say one value per ring.
bool single_values(const std::string& data_line, bool chrono);
// The values of a data line: 6-column fields when every field is blank or ends in its last
// column and one holds a whole number (a field with a blank inside is then one damaged value),
// else the blank-separated numbers. Says which: `fixed`, `free`, or `off` for blank-separated
// numbers of a line that begins as 6-column fields do (its first number after blanks, ending in
// column 6, 12, ...): a character lost or added has shifted the values after it.
enum class HeidelLine { fixed, free, off };
HeidelLine heidel_values(std::string_view line, std::vector<std::string_view>& out);

// The values of a Heidelberg block, read value by value from the line after its "DATA:" line
// until `count` are read: the fields of each line as heidel_values splits them (one value a line
// or ten), the rest of the last line ignored; blank lines are passed over. Reading stops early at
// a "HEADER:" line (left in `line`) or at the end of the file.
//
// A line split in two by a CR inside it, the two parts making a line of the block's fields with
// the values due there, is read as one (`joined`).
//
// A line off the 6-column grid (HeidelLine::off, or blank-separated in a block whose other lines
// are 6-column fields) is read by its blanks where they give the values due there: as many as
// the block's lines of fields hold (ten where it has none), fewer only on the last line, as many
// as the count leaves. Otherwise its values cannot be placed in their years.
struct HeidelData {
    std::vector<double> values; // the values as written, one per ring read; a field that is no number 0
    long blank_at = 0;          // ring number of the first blank field, 0 none
    long bad_at = 0;            // ring number of the first field that is no finite number, 0 none
    int bad_line = 0;           // the line of that field
    std::string bad_what;       // what breaks its number (number_fault), empty for one too large
    // The first line off the 6-column grid whose values by blanks are more or fewer than due:
    // its number, the ring of its first value (0 none), what broke its fields (grid_fault) and
    // its values by blanks and those due.
    int off_line = 0;
    long off_at = 0;
    std::string off_what;
    long off_words = 0, off_due = 0;
    // Lines off the grid read by their blanks, and blank lines passed over among the values.
    LinesTaken by_blanks, blank_lines;
    // The values of those lines whose own width changed (a digit lost or added, width_changes)
    // that do not read as values of the series moved by a blank (keep_width_doubts), each read
    // in the block's unit.
    std::vector<WidthRead> resized;
    // Lines of values split in two by a CR inside them, read as one with the line after: the
    // first part's line.
    std::vector<int> joined;
    bool header = false; // a "HEADER:" line came before `count` values
    int status = 0;      // the status of a read that ended early (-1 the end of the file)
    // Past the count, as in CompactData: the values on the rest of the last line and on the lines
    // of values after it (lines that are no key or block line, one field a number and each
    // holding a digit), but for the zeros that fill up the last line; a field that is no number
    // is counted as 0 and sets more_broken. `line` holds the first line after them that is not
    // blank when `ahead`.
    std::vector<double> more;
    std::vector<int> more_lines; // the line of each of them
    bool more_broken = false;    // a field past the count is no number or follows a blank one
    bool ahead = false;
    // A line of values written twice (CopyWatch), where the values run past the count and read
    // clean: passed over (`values` and `more` without it), or the values without it too few.
    LineCopy copy;
    // The first line of 6-column fields among the count's that holds fewer values than the
    // block's widest (`widest`) and is not its last: its number, the ring of its first value
    // (from 1) and its values. Its values and those after it are read as they stand.
    int short_line = 0;
    long short_at = 0, short_values = 0, widest = 0;
};
void heidel_data(TextFile& in, std::string& line, long count, HeidelData& d);

// How a block without a "Unit=" line is read: in 1/100 mm, or in 1/1000 mm where the mean of
// its values as written is above 300 and else in 1/100 mm.
enum class NoUnit { hundredths, by_mean };

// The error-box labels of a program's reader: the first line, a key line, the values, the line
// after the values.
struct HeidelLabels {
    const char* first;
    const char* keys;
    const char* values;
    const char* after;
};

struct HeidelRules {
    NoUnit no_unit = NoUnit::hundredths;
    HeidelLabels labels{"Readh1 ", "Readh7 ", "Readh6 ", "Readh8"};
    // The blocks passed over and the units taken were told for this state of the file already.
    bool notes_told = false;
    // The characters of a name the program's store holds: a second series of one name in a file
    // is told apart within them (stand::unique_name).
    int name_width = 12;
};

// Parses the Heidelberg file open on `in` (no line read yet) into `out`, within `room`; the
// problems are said through `problems` (the file's count). Returns true when it told of blocks
// passed over or of units taken (the caller may note the file's state as told).
bool parse_heidel(TextFile& in, const std::string& file, const HeidelRules& rules, const StoreRoom& room,
                  Problems& problems, Parsed& out);

} // namespace rawfmt
