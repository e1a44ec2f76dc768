#include "core/lines.h"

namespace core {

std::size_t line_end(std::string_view text, std::size_t from, bool at_eof, std::size_t& stop) {
    const char* base = text.data();
    const std::size_t n = text.size();
    std::size_t i = from;
    while (i < n) {
        const char c = base[i];
        if (c == '\n') {
            stop = i;
            return i + 1;
        }
        if (c == '\r') {
            std::size_t j = i + 1;
            while (j < n && base[j] == '\r')
                ++j;
            if (j < n) {
                stop = i;
                return base[j] == '\n' ? j + 1 : j;
            }
            if (at_eof) {
                stop = i;
                return n;
            }
            stop = i; // the run may go on in the next part of the file
            return std::string_view::npos;
        }
        ++i;
    }
    stop = n;
    return std::string_view::npos;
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
                int next = sb->sgetc();
                while (next == '\r')
                    next = sb->snextc();
                if (next == '\n')
                    sb->sbumpc();
                return true;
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
