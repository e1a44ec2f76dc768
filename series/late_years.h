// Years after this one: a series whose years run past the present calendar year is read as
// written in every layout (the programs' own writers write such years back), and said, since it
// is most often a mistyped first year (19900 for 1990).
#pragma once

#include <string>
#include <string_view>

namespace rawfmt {

class Problems;

// The present calendar year (UTC).
int this_year();
// Notes a series of the file whose last year `last` is after this year; said once for the file
// by Problems::close as "<file> - years after this one, read as written: <name> (line <line>)
// ends in <last>[, ...]; are the years right?", `line` the line that gives its years. Each
// layout's parse calls it on every series it gives; true when noted.
bool say_after_this_year(const std::string& file, std::string_view name, int line, long long last,
                         Problems& problems);

} // namespace rawfmt
