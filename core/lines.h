// Line ends of the text files the programs read. Files come from many systems: a line ends at
// LF, CR LF, CR CR LF (a CR LF file passed once more through a CR LF conversion) or a lone CR.
// A CR that is not the start of CR LF or CR CR LF ends a line of its own, so CR CR not followed
// by LF is a line end and a blank line, as LF LF is: blank lines read the same under every line
// end, and the readers that give a blank line a meaning see it.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace core {

// The length of the line end that begins at text[p], a CR or an LF: 1 (LF, or a lone CR), 2
// (CR LF) or 3 (CR CR LF). 0 when the text after a CR is too short to tell and more may follow
// (not `at_eof`).
inline std::size_t end_length(std::string_view text, std::size_t p, bool at_eof) {
    if (text[p] == '\n')
        return 1;
    const std::size_t n = text.size();
    if (p + 1 >= n)
        return at_eof ? 1 : 0;
    if (text[p + 1] == '\n')
        return 2;
    if (text[p + 1] != '\r')
        return 1;
    if (p + 2 >= n)
        return at_eof ? 1 : 0;
    return text[p + 2] == '\n' ? 3 : 1;
}

// The line end after `from` in `text` (the block reader rawfmt::TextFile splits its lines with
// it; read_line below takes its ends by end_length): returns the position just after it and sets `stop` to
// where it begins (the line is text[from, stop)). Returns npos when `text` holds no whole line
// end: `stop` is then where a later search must begin (a CR at the end of `text` may still be
// the start of CR LF or CR CR LF, unless `at_eof`, when it is a line end).
std::size_t line_end(std::string_view text, std::size_t from, bool at_eof, std::size_t& stop);

// Reads the next line of `in` without its line end; a last line without one is a line. False
// at the end of the stream (or on a read error, which `in` shows) with `line` empty.
bool read_line(std::istream& in, std::string& line);

} // namespace core
