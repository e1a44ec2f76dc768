// Fixture writers for tests: raw files in the Tucson decadal, compact and Heidelberg layouts and
// pith files, written from the layouts as documented (independent of the program's own writers),
// plus small file helpers. Every fixture is text that a test may cut, join or spoil further.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fixtures {

// printf-style formatting into a string.
template <class... A> std::string fmt(const char* f, A... a) {
    char buf[512];
    std::snprintf(buf, sizeof buf, f, a...);
    return buf;
}

// n integers from `from` up by one.
inline std::vector<int> ramp(int n, int from) {
    std::vector<int> v;
    for (int j = 0; j < n; ++j)
        v.push_back(from + j);
    return v;
}

// One series in the Tucson decadal layout: values in file units followed by the end marker (999
// for 0.01 mm, -9999 for 0.001 mm); a new line at every year that is a multiple of 10; years of
// -1000 or earlier with the name in 7 columns and the year in columns 8-12.
inline std::string tucson(const std::string& name, int fy, std::vector<int> v, int marker) {
    v.push_back(marker);
    std::string out, line;
    int year = fy;
    for (int value : v) {
        if (year == fy || year % 10 == 0) {
            if (!line.empty())
                out += line + "\n";
            line =
                year <= -1000 ? fmt("%-7.7s%5d", name.c_str(), year) : fmt("%-8.8s%4d", name.c_str(), year);
        }
        line += fmt("%6d", value);
        ++year;
    }
    return out + line + "\n";
}

// A compact header in fixed columns: count (2-8) "=N", first year (11-18) "=I ", name (22-33),
// exponent text (69-71), format (72-79), then `tail` (such as "~").
inline std::string compact_header(int n, int fy, const std::string& name, const std::string& e,
                                  const std::string& f, const std::string& tail = "") {
    return fmt("%8d=N%8d=I %-12s%35s%3s%s%s\n", n, fy, name.c_str(), "", e.c_str(), f.c_str(), tail.c_str());
}

// A compact header written left-aligned, with single blanks between its parts, as other
// programs write it: "176=N 1277=I TWYN01 -2(26F3.0)~".
inline std::string compact_header_left(int n, int fy, const std::string& name, int e, const std::string& f,
                                       const std::string& tail = "~") {
    return fmt("%d=N %d=I %s %d%s%s\n", n, fy, name.c_str(), e, f.c_str(), tail.c_str());
}

// Compact value lines: the texts right-aligned in fields of w columns, `per` to a line.
inline std::string compact_values(const std::vector<std::string>& v, int per, int w) {
    std::string out;
    for (std::size_t j = 0; j < v.size(); ++j) {
        out += fmt("%*s", w, v[j].c_str());
        if ((j + 1) % static_cast<std::size_t>(per) == 0 || j + 1 == v.size())
            out += "\n";
    }
    return out;
}

// The integers as texts (for compact_values).
inline std::vector<std::string> texts(const std::vector<int>& v) {
    std::vector<std::string> r;
    for (int x : v)
        r.push_back(std::to_string(x));
    return r;
}

// One Heidelberg block: "HEADER:", KeyCode, DateBegin, Length, the Unit line when `unit` (the
// text after "Unit=") is not empty, "DATA:Tree", then the values `per` to a line in fields of
// `width` columns (width 0: separated by one blank).
inline std::string heidel(const std::string& name, int fy, const std::vector<int>& v,
                          const std::string& unit = "", int per = 10, int width = 6) {
    std::string out = "HEADER:\nKeyCode=" + name + "\nDateBegin=" + std::to_string(fy) +
                      "\nLength=" + std::to_string(v.size()) + "\n";
    if (!unit.empty())
        out += "Unit=" + unit + "\n";
    out += "DATA:Tree\n";
    std::string line;
    for (std::size_t j = 0; j < v.size(); ++j) {
        if (width > 0)
            line += fmt("%*d", width, v[j]);
        else
            line += (line.empty() ? "" : " ") + std::to_string(v[j]);
        if ((j + 1) % static_cast<std::size_t>(per) == 0 || j + 1 == v.size()) {
            out += line + "\n";
            line.clear();
        }
    }
    return out;
}

// A pith-file line: name (1-10), pith year (11-16), distance in cm (17-24, `decimals` decimals).
inline std::string pith_line(const std::string& name, int year, double cm, int decimals = 1) {
    return fmt("%-10s%6d%8.*f\n", name.c_str(), year, decimals, cm);
}

// Every "\n" of the text as "\r\n".
inline std::string crlf(const std::string& text) {
    std::string r;
    for (char c : text)
        r += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return r;
}

// Texts no reader should take for data: empty, binary, one overlong line, blank lines, and
// numbers out of range, not numbers or malformed. A reader given any says so or reads nothing;
// it never crashes nor keeps a value that is no number.
inline std::vector<std::string> garbage_texts() {
    return {
        "",
        std::string("\0\xff\xfe\x01\n\0\n", 7),
        std::string(6000, '9') + "\n",
        "\n\n\n   \n",
        "-99999999999999999999 1e999 nan inf 0+873 12,5 --1\n",
    };
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace fixtures
