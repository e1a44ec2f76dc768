/*
 * Hands out the lines of a text file as views into one growing buffer, which is refilled from a
 * POSIX descriptor. next() looks for a line end in the bytes held and calls fill() when there is
 * none, so a view lasts only until the buffer moves. The joining reader copies lines out and holds
 * at most one ahead, and the rest counter drains whatever a reader left. A file must be opened
 * first, and open() resets the state of the one before.
 */
#include "series/text_file.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "core/lines.h"
#include "core/text.h"
#include "series/fields.h"
#include "series/file_data.h"

namespace rawfmt {

bool read_line(std::ifstream& in, std::string& line, int& status) {
    // A failed stream read need not set errno, so a value left by an earlier call would pass for a
    // read error below.
    errno = 0;
    if (core::read_line(in, line)) {
        status = 0;
        return true;
    }
    line.clear();
    if (in.bad() || (!in.eof() && errno != 0))
        status = errno != 0 ? errno : EIO;
    else
        status = -1;
    return false;
}

namespace {
constexpr std::size_t kBlock = std::size_t{1} << 20; // bytes read at a time
} // namespace

void TextFile::fail_reads_after(std::size_t bytes, int err) {
    stand::file_data.fail_at = bytes;
    stand::file_data.fail_err = err;
}

bool TextFile::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    begin_ = end_ = 0;
    searched_ = 0;
    eof_ = false;
    error_ = 0;
    read_ = 0;
    lines_ = 0;
    keeping_ = false;
    cr_end_ = false;
    other_end_ = false;
    // Copied per file, so changing the test settings later does not touch a file already open.
    fail_at_ = stand::file_data.fail_at;
    fail_err_ = stand::file_data.fail_err;
    return fd_ >= 0;
}

TextFile& TextFile::operator=(TextFile&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = std::exchange(o.fd_, -1);
        buf_ = std::move(o.buf_);
        size_ = std::exchange(o.size_, 0);
        begin_ = std::exchange(o.begin_, 0);
        end_ = std::exchange(o.end_, 0);
        searched_ = std::exchange(o.searched_, 0);
        eof_ = o.eof_;
        error_ = o.error_;
        read_ = o.read_;
        fail_at_ = o.fail_at_;
        fail_err_ = o.fail_err_;
        lines_ = std::exchange(o.lines_, 0);
        keep_ = o.keep_;
        kept_lines_ = o.kept_lines_;
        kept_cr_ = o.kept_cr_;
        keeping_ = std::exchange(o.keeping_, false);
        cr_end_ = o.cr_end_;
        other_end_ = o.other_end_;
    }
    return *this;
}

void TextFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    buf_.reset();
    size_ = 0;
    begin_ = end_ = 0;
    searched_ = 0;
    keeping_ = false;
}

bool TextFile::fill() {
    if (eof_ || fd_ < 0)
        return false;
    // The unread rest (from the place kept, if any) moves to the front; a line longer than the
    // buffer grows it.
    const std::size_t from = keeping_ ? std::min(keep_, begin_) : begin_;
    // Offsets shift together: keep_ 100, begin_ 300, end_ 1000 become 0, 200, 900. searched_
    // counts from begin_ and stays as it is.
    if (from > 0) {
        std::copy(buf_.get() + from, buf_.get() + end_, buf_.get());
        end_ -= from;
        begin_ -= from;
        keep_ -= keeping_ ? from : 0;
    }
    // At least half a block is free for each read: the first call allocates 1 MiB, and 600 KiB
    // still unread in 1 MiB doubles it to 2 MiB.
    if (size_ - end_ < kBlock / 2) {
        const std::size_t size = std::max(kBlock, 2 * size_);
        std::unique_ptr<char[]> bigger(new char[size]); // default-initialised: not zeroed
        std::copy(buf_.get(), buf_.get() + end_, bigger.get());
        buf_ = std::move(bigger);
        size_ = size;
    }
    while (true) {
        std::size_t room = size_ - end_;
        // Reads are cut short to stop exactly at fail_at_. The check before it keeps room above
        // zero, since a read of 0 bytes would look like the end of the file.
        if (fail_err_ != 0) {
            if (read_ >= fail_at_) {
                eof_ = true;
                error_ = fail_err_;
                return false;
            }
            room = std::min(room, fail_at_ - read_);
        }
        const ssize_t got = ::read(fd_, buf_.get() + end_, room);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            read_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // An error ends reading as the end of the file does; next() still gives the bytes already
        // held before it reports error_.
        eof_ = true;
        if (got < 0)
            error_ = errno != 0 ? errno : EIO;
        return false;
    }
}

bool TextFile::next(std::string_view& line, int& status) {
    bool more = true; // the file may hold more than the buffer
    while (true) {
        const std::string_view rest(buf_.get() + begin_, end_ - begin_);
        std::size_t stop = 0;
        const std::size_t after = core::line_end(rest, searched_, !more, stop);
        if (after != std::string_view::npos) {
            line = rest.substr(0, stop);
            // For "ab\r\n" stop is 2 and after is 4, so no lone CR; for "ab\rc" after is 3 and the
            // byte at stop is a CR.
            cr_end_ = after - stop == 1 && rest[stop] == '\r';
            other_end_ = other_end_ || !cr_end_;
            begin_ += after;
            break;
        }
        if (!more) {
            // At the end of the file (or a read error) the rest is the last line.
            if (!rest.empty()) {
                line = rest;
                cr_end_ = false;
                begin_ = end_;
                break;
            }
            line = {};
            searched_ = 0;
            status = error_ != 0 ? error_ : -1;
            return false;
        }
        searched_ = stop; // a CR at the end of the buffer is looked at again with what follows
        // fill() may move the bytes, so rest is built anew on each pass. When it fails, one more
        // pass runs with nothing to follow, which settles a CR at the very end.
        more = fill();
    }
    searched_ = 0;
    ++lines_;
    status = 0;
    return true;
}

bool read_line(TextFile& in, std::string& line, int& status) {
    std::string_view v;
    const bool ok = in.next(v, status);
    line.assign(v.data(), v.size());
    return ok;
}

bool JoiningLines::next(std::string& line, int& status) {
    if (!held_) {
        const bool got = read_line(in_, line, status);
        // A failed read leaves the flag of the line before in in_, hence the test of got.
        cr_ = got && in_.ended_by_cr();
        return got;
    }
    line.swap(held_line_);
    held_ = false;
    cr_ = held_cr_;
    status = 0;
    return true;
}

bool JoiningLines::join(std::string& line, const std::function<bool(std::string_view)>& goes_on,
                        const std::function<bool(std::string_view, std::size_t)>& whole) {
    int status = 0; // a read that fails is met again by next()
    // held_ is tested before reading, because the read would overwrite the held line.
    if (held_ || !cr_ || !read_line(in_, held_line_, status))
        return false;
    held_ = true;
    held_cr_ = in_.ended_by_cr();
    // Asked after the read, so the next line's own LF counts as evidence: "12\r34\n" can join,
    // "12\r34" alone cannot.
    if (held_cr_ || !in_.ends_otherwise() || blank(held_line_) || !goes_on(held_line_))
        return false;
    // Built apart, so `line` is unchanged when `whole` refuses.
    std::string joined = line + held_line_;
    if (!whole(joined, line.size()))
        return false;
    line.swap(joined);
    held_ = false;
    cr_ = held_cr_;
    ++joined_;
    return true;
}

bool JoiningLines::take_held(std::string& line) {
    if (!held_)
        return false;
    line.swap(held_line_);
    held_ = false;
    return true;
}

std::string split_line_note(const std::string& file, int at, const std::string& name) {
    return file + " line " + std::to_string(at) + " - " + name + ": line " + std::to_string(at + 1) +
           " goes on with it (a line split in two: a CR inside it?), read as one line";
}

Rest rest_of_file(TextFile& in, std::string_view first, const std::function<bool(std::string_view)>& begins) {
    Rest r;
    const auto count = [&](std::string_view l) {
        if (blank(l))
            return;
        ++r.lines;
        if (begins(l))
            ++r.series;
    };
    // Counted before the first next(), which may move the buffer `first` points into.
    count(first);
    std::string_view l;
    while (in.next(l, r.status))
        count(l);
    return r;
}

std::string rest_text(const Rest& r) {
    return std::string(r.status != -1 ? "at least " : "") + std::to_string(r.series) + " more series (" +
           std::to_string(r.lines) + (r.lines == 1 ? " line" : " lines") + ") not read";
}

} // namespace rawfmt
