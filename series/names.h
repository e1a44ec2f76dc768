// One series, one name: the names a file layout can hold (cut to its field, a "-" in the
// column of a year's sign written "_") made unique with "_2", "_3", ... where they would repeat,
// and the list of names changed, said in lines that fit the message strip. Every writer and
// reader that makes a name of a series' own takes it from here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rawfmt {

struct Renamed {
    std::string was, now;  // the series' own name and the name it was given
    std::size_t field = 0; // unique_names: the index of its NameField

    bool operator==(const Renamed&) const = default;
};

// A series' name as a layout's field holds it.
struct NameField {
    std::string name;     // its first characters as the field holds them; made unique in place
    int width = 8;        // characters the field holds
    bool changed = false; // it differs from the series' own name
    std::string was;      // the series' own name
};

// A changed name that repeats a name taken (one kept as it is, or one made before it) becomes
// its first characters followed by "_<m>", the smallest m from 2 that gives a name not taken,
// within its width. Returns the names made so.
std::vector<Renamed> unique_names(std::vector<NameField>& names);

// The names of a report's column of `width` characters (`names`, in place, trailing blanks
// dropped): each cut to the width; a cut name that would read as another of the list (one not
// cut, or one cut before it) becomes unique by the one rule, so that Pinus_sylvestris_002 and
// _003 do not read alike. Returns the names made so, for the report to say.
std::vector<Renamed> column_names(std::vector<std::string>& names, int width);

// What a reader says of the names it made for series without one (unnamed_name) that it made
// unique as they repeated another name of the store: "<file> - names made for series without a
// name that would repeat made unique: A as B, ...".
std::string made_names_head(const std::string& file);

// The names of a store, series 1, 2, ... (`names`, in place), where made[i] marks a name a reader
// of `file` made for a series without one: a made name that repeats another name of the store
// becomes unique by the one rule within `width` (8, the room unnamed_name leaves), said under
// made_names_head; every other name is kept.
void unique_made(std::vector<std::string>& names, const std::vector<bool>& made, int width,
                 const std::string& file);

// Up to `most` names joined by ", ", then " and <n> more" for the rest.
std::string listed_names(const std::vector<std::string>& names, int most = 4);

// Says "<head>: A as B, C as D, ..." through core's message hook, in as many messages as it
// takes for each, with " - hit key to continue", to fit the message strip from its text's x to
// the page's right edge at the label height; nothing when the list is empty.
void say_renamed(const std::string& head, const std::vector<Renamed>& renamed);
// The lines say_renamed says.
std::vector<std::string> renamed_lines(const std::string& head, const std::vector<Renamed>& renamed);

} // namespace rawfmt
