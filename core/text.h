// Fixed-width text helpers for the edges of the program (labels, names, file fields).
#pragma once

#include <string>
#include <string_view>

namespace core {

// s blank-padded or cut to exactly n characters.
std::string pad(std::string_view s, int n);
// The first n characters of s (all of s when shorter).
std::string cut(std::string_view s, int n);
// s without trailing blanks (and tabs, CR, LF).
std::string rtrim(std::string_view s);
// s without leading blanks.
std::string ltrim(std::string_view s);
// s without leading and trailing blanks.
std::string trim(std::string_view s);
// s in upper case (ASCII).
std::string upper(std::string_view s);
// Characters from 1-based column col, n of them, blank-padded when the line is shorter.
std::string sub(std::string_view s, int col, int n);
// Writes t into s from 1-based column col, extending s with blanks where needed.
void put(std::string& s, int col, std::string_view t);

} // namespace core
