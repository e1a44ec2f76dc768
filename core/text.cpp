/*
 * Works on bytes and returns new strings, except in put, which edits its argument; sub finishes
 * through pad, so a start outside the text still yields n blanks.
 */
#include "core/text.h"

#include <cctype>

namespace core {

std::string pad(std::string_view s, int n) {
    if (n <= 0)
        return {};
    std::string r(s.substr(0, static_cast<std::size_t>(n)));
    r.resize(static_cast<std::size_t>(n), ' ');
    return r;
}

std::string cut(std::string_view s, int n) {
    if (n <= 0)
        return {};
    return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

// NUL counts as blank too, so zero-filled fields trim like space-filled ones.
static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

std::string rtrim(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && blank(s[e - 1]))
        --e;
    return std::string(s.substr(0, e));
}

std::string ltrim(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && blank(s[b]))
        ++b;
    return std::string(s.substr(b));
}

std::string trim(std::string_view s) { return ltrim(rtrim(s)); }

std::string upper(std::string_view s) {
    std::string r(s);
    // toupper is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    for (char& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string sub(std::string_view s, int col, int n) {
    if (n <= 0 || col < 1)
        return pad("", n);
    std::size_t b = static_cast<std::size_t>(col - 1);
    if (b >= s.size())
        return pad("", n);
    return pad(s.substr(b), n);
}

void put(std::string& s, int col, std::string_view t) {
    if (col < 1)
        return;
    std::size_t b = static_cast<std::size_t>(col - 1);
    // Growing first keeps replace from throwing when the column lies past the end: "ab" with col 5
    // and "xy" grows to 6 characters, giving "ab", two blanks, "xy".
    if (s.size() < b + t.size())
        s.resize(b + t.size(), ' ');
    s.replace(b, t.size(), t);
}

} // namespace core
