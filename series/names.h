// One series, one name: the names a file layout can hold (cut to its field, a "-" in the
// column of a year's sign written "_") made unique with "_2", "_3", ... where they would repeat,
// and the list of names changed, said in lines that fit the message strip. Every writer and
// reader that makes a name of a series' own takes it from here.
#pragma once

#include <string>
#include <vector>

namespace rawfmt {

struct Renamed {
    std::string was, now; // the series' own name and the name it was given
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

// Says "<head>: A as B, C as D, ..." through core's message hook, in as many messages as it
// takes for each, with " - hit key to continue", to fit the message strip from its text's x to
// the page's right edge at the label height; nothing when the list is empty.
void say_renamed(const std::string& head, const std::vector<Renamed>& renamed);
// The lines say_renamed says.
std::vector<std::string> renamed_lines(const std::string& head, const std::vector<Renamed>& renamed);

} // namespace rawfmt
