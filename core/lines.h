// Line ends of the text files the programs read. Files come from many systems: a line ends at
// LF, CR LF, CR CR LF (a CR LF file passed once more through a CR LF conversion) or a lone CR.
// One rule for every reader: a run of CRs, with or without a following LF, or an LF alone, is
// one line end. (Blank lines of a file ended by lone CRs run into one end; the readers pass
// blank lines over.)
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace core {

// The line end after `from` in `text`: returns the position just after it and sets `stop` to
// where it begins (the line is text[from, stop)). Returns npos when `text` holds no whole line
// end: `stop` is then where a later search must begin (a CR run at the end of `text` may still
// be followed by its LF, unless `at_eof`, when it is a line end).
std::size_t line_end(std::string_view text, std::size_t from, bool at_eof, std::size_t& stop);

// Reads the next line of `in` without its line end; a last line without one is a line. False
// at the end of the stream (or on a read error, which `in` shows) with `line` empty.
bool read_line(std::istream& in, std::string& line);

} // namespace core
