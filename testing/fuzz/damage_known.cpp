// The silent classes the readers are known to have, each with the exact pattern its reason
// covers: a wrong or lost reading of a try whose hit a pattern covers passes.
#include <string>
#include <vector>

#include "testing/fuzz/damage_check.h"
#include "testing/fuzz/damage_draw.h"

namespace fuzzcheck {

namespace {

// Two lines of values of one series swapped, both as long as each other: values in the other
// line's years, which no reader can tell (value lines carry no years).
bool full_lines_swapped(const Hit& h) {
    return h.values && h.next_values && h.series == h.next_series && h.before.size() == h.after.size();
}

// The usual Heidelberg units, as the check knows them: "1/10", "1/100", "1/1000" or "1/10000",
// then "mm" after one blank or none; 0 for any other text. Blanks around it are no part of it.
int usual_unit(const std::string& value) {
    const std::string u = trimmed(value);
    for (int divisor : {10, 100, 1000, 10000})
        for (const char* mm : {" mm", "mm"})
            if (u == "1/" + std::to_string(divisor) + mm)
                return divisor;
    return 0;
}

// A block's Unit= value damaged into another usual unit (a zero added or lost): no reader can
// tell it, and only a unit become unusual or unknown is to be said.
bool other_usual_unit(const Hit& h) {
    if (h.place != 'u')
        return false;
    const int was = usual_unit(h.before), now = usual_unit(h.after);
    return now != 0 && now != was;
}

constexpr unsigned kChars = damage_bit(Damage::inserted) | damage_bit(Damage::deleted) |
                            damage_bit(Damage::doubled) | damage_bit(Damage::letter);
constexpr unsigned kAdded = damage_bit(Damage::inserted) | damage_bit(Damage::doubled);

// A character added to a value of a compact line written left inside its fields.
bool added_to_left_compact_line(const Hit& h) { return h.left && (h.place == 'v' || h.place == 'w'); }

// A digit lost from or added to the first year of a compact header written left: another year.
bool year_of_left_header(const Hit& h) {
    return h.left && h.place == 'y' && !h.after.empty() &&
           h.after.find_first_not_of("0123456789") == std::string::npos;
}

// A digit and a blank swapped across the edge of two fields of a compact line (" 313 74" as
// " 31 374"): both fields hold a number.
bool swapped_across_field_edge(const Hit& h) {
    return h.edge && (h.place == 'v' || h.place == 'w') && (h.was == ' ' || h.put == ' ');
}

// A digit lost from a Heidelberg block's DateBegin= where the block has no DateEnd=: its only
// year, another year.
bool sole_year_of_block(const Hit& h) {
    return h.place == 'y' && h.sole_year && !h.after.empty() &&
           h.after.find_first_not_of("0123456789") == std::string::npos;
}

// A minus put before the first year of a compact header written left ("-1912=I"): a year BC.
bool minus_before_left_header_year(const Hit& h) {
    return h.left && h.place == 'y' && h.after == "-" + h.before;
}

// A minus put before the DateBegin= of a Heidelberg block without DateEnd= ("-1896"): its only
// year, a year BC.
bool minus_before_sole_year(const Hit& h) {
    return h.place == 'y' && h.sole_year && h.after == "-" + h.before;
}

// A digit lost from the first value of a Tucson series' first line written right-aligned: its
// values one column left, as a line written left whose last blank is cut.
bool first_value_of_right_first_line(const Hit& h) {
    return h.place == 'v' && h.field == 3 && h.line == h.first_line && !h.left && h.put == 0 &&
           h.was >= '0' && h.was <= '9';
}

// A digit lost from the first value of a Tucson series' second line written left, its first line
// one value right-aligned ("QJ32    1659    69" before "QJ32    1660   1    40 ..." for "   13 "):
// the line's values one column left of the lines after it, with no line like them before it.
bool first_value_of_left_second_line(const Hit& h) {
    return h.place == 'v' && h.field == 3 && h.left && !h.first_left && h.line == h.first_line + 1 &&
           h.put == 0 && h.was >= '0' && h.was <= '9';
}

const std::vector<Silent> kKnown = {
    {"full-lines-swapped", Written::compact, damage_bit(Damage::swapped), Verdict::wrong, full_lines_swapped,
     "two lines of values of one series swapped, as long as each other",
     "lasting: the values stand in the other line's years, and value lines carry no years"},
    {"full-lines-swapped", Written::heidelberg, damage_bit(Damage::swapped), Verdict::wrong,
     full_lines_swapped, "two lines of values of one series swapped, as long as each other",
     "lasting: the values stand in the other line's years, and value lines carry no years"},
    {"unit", Written::heidelberg, kChars, Verdict::wrong, other_usual_unit,
     "a character of a block's Unit= value damaged into another usual unit",
     "lasting: a zero added or lost leaves another usual unit (1/1000 mm as 1/10000 mm), which no reader "
     "can tell; a unit become unusual (1/1009 mm, 11/100 mm) is said"},
    {"swap-across-edge", Written::compact, damage_bit(Damage::transposed), Verdict::wrong,
     swapped_across_field_edge, "a digit and a blank swapped across the edge of two fields of a compact line",
     "lasting: both fields hold a number in its columns, which no reader can tell from the written"},
    {"left-header-year", Written::compact, kAdded | damage_bit(Damage::deleted), Verdict::wrong,
     year_of_left_header, "a digit lost from or added to the first year of a compact header written left",
     "lasting: the header's parts stand apart by blanks, not in columns, and the year left (169 for 1629) "
     "is another year, which no reader can tell"},
    {"left-compact-added", Written::compact, kAdded, Verdict::wrong, added_to_left_compact_line,
     "a character added to a value of a compact line written left",
     "to mend: the line, off its grid, is read by its columns unsaid (\"3720\" as \"34720\" reads 3472 "
     "and shifts the values after it)"},
    {"sole-year", Written::heidelberg, damage_bit(Damage::deleted), Verdict::wrong, sole_year_of_block,
     "a digit lost from the DateBegin= of a Heidelberg block without DateEnd=",
     "lasting: the block's only year, and another year (633 for 1633) fits its Length= and its values, "
     "which no reader can tell"},
    {"left-header-bc", Written::compact, damage_bit(Damage::inserted), Verdict::wrong,
     minus_before_left_header_year, "a minus put before the first year of a compact header written left",
     "lasting: the header's parts stand apart by blanks, and \"-1912=I\" is a year BC, which no reader can "
     "tell"},
    {"sole-year-bc", Written::heidelberg, damage_bit(Damage::inserted), Verdict::wrong,
     minus_before_sole_year, "a minus put before the DateBegin= of a Heidelberg block without DateEnd=",
     "lasting: \"DateBegin=-1896\" is how a year BC is written, the block's only year, and its Length= and "
     "values fit it, which no reader can tell (a minus standing apart from its year is said)"},
    {"right-first-line-short", Written::tucson, damage_bit(Damage::deleted), Verdict::wrong,
     first_value_of_right_first_line,
     "a digit lost from the first value of a Tucson series' first line written right-aligned",
     "lasting: its values stand one column left, as a valid first line written left whose last blank an "
     "editor cut (\"  1340   799\" as \"  140   799\"); the columns cannot tell them apart, and a ring's "
     "width alone no more than its neighbours'"},
    {"left-second-line-short", Written::tucson, damage_bit(Damage::deleted), Verdict::wrong,
     first_value_of_left_second_line,
     "a digit lost from the first value of a Tucson series' second line written left",
     "to mend: its values stand one column left of the lines written left after it, and the reader "
     "compares a line's offset with two neighbours standing alike, which the series' first line, one value "
     "right-aligned, is not (damage_fuzz met it: \"   13 \" read as 1)"},
};

} // namespace

const std::vector<Silent>& known_silent() { return kKnown; }

std::vector<const Silent*> covering(const Try& t, const Hit& h) {
    std::vector<const Silent*> out;
    for (const Silent& k : known_silent())
        if (k.layout == t.layout && (k.damages & damage_bit(t.damage)) != 0 && k.covers(h))
            out.push_back(&k);
    return out;
}

const Silent* known_class(const Try& t, const Outcome& o) {
    for (const Silent* k : covering(t, o.hit))
        if (k->verdict == o.verdict)
            return k;
    return nullptr;
}

} // namespace fuzzcheck
