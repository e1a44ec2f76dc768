// The readers against the values they were written from: a file of known values is written in
// one layout, one character of it is damaged, and both programs read it. Every value read must
// be one the file holds at that series and year, and every value of the file must be read; a
// value read otherwise, or lost, passes only beside a message naming its line (the damaged
// line, or the line the value stands on; a pith line also by its series' name, as the pith
// reader names its lines). A digit changed into another digit gives a file of other valid
// values that no reader can tell from the written one: such tries are counted apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzcheck {

// The layouts written: Tucson decadal raw, compact raw, Heidelberg raw, a Tucson chronology
// (index) file, and a pith file beside an undamaged Tucson raw file.
enum class Written { tucson, compact, heidelberg, chronology, pith };
inline constexpr int kWrittenCount = 5;
// The damage done to one character: one inserted, one deleted, one doubled, one (not a letter)
// turned into a letter, a line end lost (two lines joined), a digit turned into another digit;
// none (the file as written) is no damage of the sweep.
enum class Damage { inserted, deleted, doubled, letter, line_end, digit, none };
inline constexpr int kDamageCount = 6;

const char* written_name(Written w);
const char* damage_name(Damage d);

// One try: the layout, the damage and the seed that draws the file and the damaged character.
struct Try {
    Written layout = Written::tucson;
    Damage damage = Damage::inserted;
    std::uint32_t seed = 1;
};
// A try drawn from fuzzing bytes (first byte the layout, second the damage, the rest the seed).
Try try_from_bytes(const std::uint8_t* data, std::size_t size);

// What a try came to.
enum class Verdict {
    as_written, // both programs read every value as written
    said,       // a value read otherwise or lost, its line named
    invisible,  // a digit turned into another digit, read without a word
    wrong,      // a value read that the file does not hold there, its line not named
    lost,       // a value of the file not read, neither its line nor its series named
};
struct Outcome {
    Verdict verdict = Verdict::as_written;
    // The part of the file the damaged character belonged to ("value", "last value of a line",
    // "year", "name", "unit", ...), and the damaged line's number.
    std::string place;
    int line = 0;
    // wrong, lost: the first value concerned and what was said; the damaged file around its line.
    std::string detail;
};
Outcome run_try(const Try& t);

// The silent classes the current readers are known to have, each with why: a wrong or lost
// reading of a try whose layout, damage (a bit each, damage_bit) and place ("|" between places)
// are listed passes the replay in the test run; the fuzz target passes none.
constexpr unsigned damage_bit(Damage d) { return 1u << static_cast<unsigned>(d); }
struct Silent {
    Written layout;
    unsigned damages;
    const char* places;
    Verdict verdict;
    const char* why;
};
const std::vector<Silent>& known_silent();
// The known class of a wrong or lost reading (nullptr: none).
const Silent* known_class(const Try& t, const Outcome& o);

// A deterministic sweep: `tries` seeds for each layout and damage. Returns the table of rates
// (one row per layout and damage: tries, read as written, said, silent wrong, silent lost,
// unseen (another digit, counted apart), the rate of silent wrong readings), then the known
// silent classes with the tries each passed; in `faults`, each silent try no known class covers.
std::string sweep(int tries, std::vector<std::string>* faults);

} // namespace fuzzcheck
