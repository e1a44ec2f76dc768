/*
 * Compares a series' last year with the current UTC calendar year and, when it lies beyond, hands
 * the series to Problems::repeat, between a shared opening and closing text.
 */
#include "series/late_years.h"

#include <chrono>
#include <string>

#include "core/text.h"
#include "series/problems.h"

namespace rawfmt {

int this_year() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

bool say_after_this_year(const std::string& file, std::string_view name, int line, long long last,
                         Problems& problems) {
    // A series ending in the present year passes; the next year is the first one noted.
    if (last <= this_year())
        return false;
    problems.repeat(file + " - years after this one, read as written: ",
                    core::rtrim(name) + " (line " + std::to_string(line) + ") ends in " +
                        std::to_string(last),
                    "; are the years right?");
    return true;
}

} // namespace rawfmt
