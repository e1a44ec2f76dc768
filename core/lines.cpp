#include "core/lines.h"

#include <algorithm>
#include <cstring>

namespace core {

std::size_t line_end(std::string_view text, std::size_t from, bool at_eof, std::size_t& stop) {
    const char* base = text.data();
    const std::size_t n = text.size();
    // The first CR or LF, found by memchr in windows that grow from one typical line, so that a
    // file of one kind of line end is not searched to its end for the other at every line.
    std::size_t p = n;
    for (std::size_t at = from, w = 128; at < n; at += w, w *= 2) {
        const std::size_t len = std::min(w, n - at);
        const void* lf = std::memchr(base + at, '\n', len);
        const std::size_t upto =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - base) : at + len;
        const void* cr = std::memchr(base + at, '\r', upto - at);
        if (cr != nullptr || lf != nullptr) {
            p = cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - base) : upto;
            break;
        }
    }
    stop = std::max(p, from);
    if (p >= n)
        return std::string_view::npos;
    const std::size_t len = end_length(text, p, at_eof);
    return len == 0 ? std::string_view::npos : p + len;
}

bool read_line(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* sb = in.rdbuf();
    if (sb == nullptr || !in.good()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    using Tr = std::char_traits<char>;
    bool any = false;
    // The stream buffer reports a failed read (a folder given as the file, a device error) by
    // throwing: the stream then holds badbit, as std::getline leaves it, and nothing is read.
    try {
        while (true) {
            const int c = sb->sbumpc();
            if (c == Tr::eof()) {
                in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
                return any;
            }
            any = true;
            if (c == '\n')
                return true;
            if (c == '\r') {
                // The length of the line end by end_length, from the characters after the CR,
                // each looked at before it is taken: one taken past the line end (the second CR
                // of CR CR not followed by LF) goes back.
                char ahead[3] = {'\r', 0, 0};
                std::size_t taken = 1;
                while (true) {
                    const int next = sb->sgetc();
                    const bool at_eof = next == Tr::eof();
                    if (!at_eof)
                        ahead[taken] = static_cast<char>(next);
                    const std::size_t len =
                        end_length(std::string_view(ahead, taken + (at_eof ? 0 : 1)), 0, at_eof);
                    if (len == 0) {
                        sb->sbumpc();
                        ++taken;
                        continue;
                    }
                    if (len > taken)
                        sb->sbumpc();
                    while (taken > len)
                        sb->sputbackc(ahead[--taken]);
                    return true;
                }
            }
            line += static_cast<char>(c);
        }
    } catch (...) {
        line.clear();
        in.setstate(std::ios::badbit);
        return false;
    }
}

} // namespace core
