#include "series/layout.h"

#include <cctype>
#include <string>

#include "core/text.h"
#include "series/fields.h"
#include "series/heidel_read.h"
#include "series/index_read.h"
#include "series/tucson_read.h"

namespace rawfmt {

namespace {

// A chronology's first decade line cut short after its last pair: whole pairs, each field
// right-aligned.
bool index_cut_short(const std::string& line) {
    const int len = static_cast<int>(line.size());
    bool pairs = len >= 17 && (len - 10) % 7 == 0 && core::sub(line, 10, 1) != " ";
    for (int c = 14; pairs && c <= len; c += 7)
        pairs = std::isdigit(static_cast<unsigned char>(line[static_cast<std::size_t>(c - 1)])) &&
                std::isdigit(static_cast<unsigned char>(line[static_cast<std::size_t>(c + 2)]));
    IndexLine l;
    return pairs && parse_index(line, l);
}

} // namespace

Found find_layout(TextFile& in) {
    Found f;
    std::string line;
    int lines = 0; // every line read
    auto next_nonblank = [&] {
        int status = 0;
        while (read_line(in, line, status)) {
            ++lines;
            if (!blank(line)) {
                line = core::rtrim(core::cut(line, 85));
                return true;
            }
        }
        if (status != -1)
            f.status = status;
        return false;
    };
    if (!next_nonblank())
        return f;
    f.empty = false;
    if (starts_upper(line, "HEADER:")) {
        f.layout = Layout::heidelberg;
        return f;
    }
    if (compact_head(line, f.head) != Head::none ||
        (core::sub(line, 72, 1) == "(" && core::sub(line, 79, 1) == ")")) {
        f.layout = Layout::compact;
        return f;
    }
    int numbers_at = 0;       // the first line of numbers
    std::string numbers_line; // and its text
    bool more = true;         // a line past those examined may follow
    for (int examined = 1;; ++examined) {
        const auto found = [&](Layout l) {
            f.layout = l;
            f.skip = (numbers_at > 0 ? numbers_at : lines) - 1;
            return f;
        };
        IndexLine il;
        if (line.size() >= 80 && parse_index(line, il))
            return found(Layout::index);
        if (tucson_first(line, FirstLine::kesta))
            return found(Layout::tucson);
        if (index_cut_short(line))
            return found(Layout::index);
        if (numbers_at == 0 && holds_numbers(line)) {
            numbers_at = lines;
            numbers_line = line;
        }
        // A line of numbers among the first four (a damaged first data line after three title
        // lines) has the line after it examined too, so that the reader starts at it and says it.
        if (examined >= (numbers_at > 0 ? 5 : 4))
            break;
        if (!next_nonblank()) {
            more = false;
            break;
        }
    }
    // A chronology whose title runs on past the lines examined (its readers pass the lines past
    // the third over, said): its first line of numbers, or the line after it (the first damaged),
    // is a decade line.
    if (numbers_at == 0 && more) {
        more = next_nonblank();
        while (more && !holds_numbers(line))
            more = next_nonblank();
        const auto decade = [&] {
            IndexLine il;
            return (line.size() >= 80 && parse_index(line, il)) || index_cut_short(line) ||
                   (line.size() > 80 && parse_index(std::string_view(line).substr(0, 80), il));
        };
        const int at = lines;
        if (more && (decade() || (next_nonblank() && decade()))) {
            f.layout = Layout::index;
            f.skip = at - 1;
        }
        return f;
    }
    // A chronology's decade line with text run on past column 80 (the next line joined to it)
    // is still a chronology's line: the reader starts at it and says it.
    IndexLine il;
    if (numbers_line.size() > 80 && parse_index(std::string_view(numbers_line).substr(0, 80), il)) {
        f.layout = Layout::index;
        f.skip = numbers_at - 1;
    }
    return f;
}

} // namespace rawfmt
