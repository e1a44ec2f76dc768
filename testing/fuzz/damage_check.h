// The readers against the values they were written from: a file of known values is written in
// one layout, damaged once, and both programs read it. Every value read must be one the file
// holds at that series and year, and every value of the file must be read; a value read
// otherwise, or lost, passes only beside a message naming its line (the damaged line, or the
// line the value stands on, counted by the file's own line ends; a pith line also by its
// series' name, as the pith reader names its lines). A value read otherwise on a named line is
// said, and counted apart where no text naming the line names its year itself; a value not read
// is refused where its line, series or year is named or the file's rest is said not read. A
// digit changed into another digit (or two digits swapped) gives a file of other valid values
// that no reader can tell from the written one: such tries are counted apart. The check judges
// by rules of its own (a usual unit, a year named), never by a reader's routine.
//
// The verdict of every try of a fixed sweep is kept in a table in the tree
// (testing/fuzz/damage_verdicts.txt), so that a reader change that moves a try (read right to
// refused, said to silent, ...) shows in its diff; the silent classes the readers are known to
// have each name the exact pattern their reason covers, and a silent try outside every pattern
// is a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/fuzz/reader_check.h"

namespace fuzzcheck {

// The layouts written: Tucson decadal raw, compact raw, Heidelberg raw, a Tucson chronology
// (index) file, and a pith file beside an undamaged Tucson raw file.
enum class Written { tucson, compact, heidelberg, chronology, pith };
inline constexpr int kWrittenCount = 5;
// The damage done: one character inserted, deleted, doubled, turned (not a letter) into a letter;
// a line end lost (two lines joined); a digit turned into another digit; a blank, or the run of
// blanks it stands in, turned into a tab; a line swapped with the next; a line repeated; a CR put
// between two characters of a line; two unlike neighbouring characters of a line swapped. none
// (the file as written) is no damage of the sweep. A try of every sixth kind each damages the
// file's first line, its first line of values, or the characters of one part of it other than
// its values (names, years, counts, units, markers, keys and titles, depths).
enum class Damage {
    inserted,
    deleted,
    doubled,
    letter,
    line_end,
    digit,
    tab,
    swapped,
    repeated,
    cr,
    transposed,
    none
};
inline constexpr int kDamageCount = 11;

const char* written_name(Written w);
const char* damage_name(Damage d);

// One try: the layout, the damage and the seed that draws the file and the damage.
struct Try {
    Written layout = Written::tucson;
    Damage damage = Damage::inserted;
    std::uint32_t seed = 1;
};
// A try drawn from fuzzing bytes (first byte the layout, second the damage, the rest the seed).
Try try_from_bytes(const std::uint8_t* data, std::size_t size);

// Where the damage fell, as written. A field is what the writer put as one piece of its line
// (Tucson: the name 1, the year 2, the values from 3; compact value lines and Heidelberg data
// lines: the values from 1; a chronology decade line: the site 1, the year 2, then value and
// depth by turns; a pith line: name 1, year 2, distance 3).
struct Hit {
    char place = 'f';         // the place code of the damaged character (kPlaces in damage_draw.cpp)
    int line = 0;             // the damaged line (of two lines swapped or a line repeated, the first)
    int column = 0;           // the damaged character's column in its line, from 1 (0: a line damage)
    int field = 0;            // the damaged field's place in its line, from 1 (0: a line damage)
    int fields = 0;           // the fields of the damaged line
    int series = -1;          // the series of the damaged line, from 0 (-1: none, a title line)
    int first_line = 0;       // that series' first line (a chronology's first decade line)
    int last_line = 0;        // and its last
    bool joined = false;      // a line end lost: the line joined to the next
    char was = 0;             // the character damaged as written (0: none, a character inserted)
    char put = 0;             // the character put in its place or inserted (0: none, one deleted)
    std::string before;       // the damaged field as written (a line damage: the damaged line)
    std::string after;        // its own characters after the damage (a line damage: the line after it)
    std::string at_columns;   // what the damaged line holds in the field's columns after the damage
    bool inside = false;      // its characters (but blanks) stand inside its columns, nothing else there
    bool values = false;      // the damaged line holds values
    bool left = false;        // it is written left (values inside their fields, header parts apart)
    bool first_left = false;  // its series' first line is written left
    bool edge = false;        // two characters swapped across the damaged field's last column
    bool at_name = false;     // the damage fell on a series' name or the character after it
    bool sole_year = false;   // the damaged line holds its series' only year (a block without DateEnd=)
    int next_series = -1;     // the series of the line after the damaged one (-1: none, or a title)
    bool next_values = false; // that line holds values
};

// What a try came to.
// Worse to better: lost, wrong, invisible, refused, said_no_year, said, as_written (a try takes
// the worse of the two programs' readings).
enum class Verdict {
    as_written,   // both programs read every value as written
    said,         // a value read otherwise, a text naming its line names its year; every value kept
    said_no_year, // a value read otherwise, its line named but by no text that names its year
    refused,      // a value of the file not read, its line, series or the file's rest said not read
    invisible,    // a digit turned into another, or two digits swapped, read without a word
    wrong,        // a value read that the file does not hold there, its line not named
    lost,         // a value of the file not read, neither its line nor its series named
};
const char* verdict_name(Verdict v);
struct Outcome {
    Verdict verdict = Verdict::as_written;
    // The part of the file the damage fell in ("value", "last value of a line", "year", "name",
    // "unit", a line damage's "line of values" or "other line", ...), and the damaged line.
    std::string place;
    int line = 0;
    Hit hit;
    // said, refused, wrong, lost: the first value concerned (and what was said); the damaged file
    // around its line.
    std::string detail;
};
Outcome run_try(const Try& t);
// The labelling rules alone, for hand-made readings: the readings a reader that reads every
// value of a try's file as written would make (every series, nothing said), and the verdict the
// check gives two programs' readings of the try's file.
Pair written_readings(const Try& t);
Outcome judge(const Try& t, const Pair& p);

// The silent classes the current readers are known to have, each with the exact pattern its
// reason covers (a predicate over the hit) and why. A wrong or lost reading of a try of its
// layout and damage (a bit each, damage_bit) whose hit the pattern covers passes, in the test run
// and in the fuzz target alike; every other is a fault.
constexpr unsigned damage_bit(Damage d) { return 1u << static_cast<unsigned>(d); }
struct Silent {
    const char* key; // its name in the table of verdicts
    Written layout;
    unsigned damages;
    Verdict verdict;
    bool (*covers)(const Hit&);
    const char* pattern; // the pattern in words
    const char* why;
};
const std::vector<Silent>& known_silent();
// The known classes whose pattern covers a try's hit, whatever the verdict.
std::vector<const Silent*> covering(const Try& t, const Hit& h);
// The known class of a wrong or lost reading (nullptr: none).
const Silent* known_class(const Try& t, const Outcome& o);

// Tries past the table's seeds that reach a reader rule none of its seeds reaches, each with
// the rule: the sweep runs them too and the table keeps their verdicts, so that the rule turned
// back moves a line of it.
struct Pinned {
    Try t;
    const char* rule;
};
const std::vector<Pinned>& pinned_tries();

// A deterministic sweep: `tries` seeds (1 to tries) for each layout and damage, then each pinned
// try whose seed is past them.
struct Sweep {
    // One row per layout and damage: tries, read as written, said (values kept), said without
    // the year, refused, silent wrong, silent lost, unseen (another digit, counted apart), the
    // silent, said (with or without the year) and refused rates; then the known classes with the
    // tries each passed.
    std::string rates;
    // One line per try: layout, damage, seed, verdict, place, line, the known classes whose
    // pattern covers its hit ("-" none); a heading line first.
    std::string verdicts;
    // Each silent try no known class passes.
    std::vector<std::string> faults;
};
Sweep sweep(int tries);

// The lines of two tables of verdicts that differ, by try: "was: <line>" and "now: <line>" for a
// try in both whose line moved, and the line of a try only one of them holds.
std::vector<std::string> moved(const std::string& kept, const std::string& now);

} // namespace fuzzcheck
