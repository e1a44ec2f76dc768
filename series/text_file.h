// Lines of a text file as the raw-file readers take them: read in large blocks, each line
// without its line end (LF, CR LF, CR CR LF or a lone CR), and what is left of a file where a
// reader stops.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace rawfmt {

// Reads the next line of `in` without its line end (core/lines.h: LF, CR LF, CR CR LF or a lone
// CR); status 0, or at the end of the
// file -1 and on a read error the errno, false then.
bool read_line(std::ifstream& in, std::string& line, int& status);

// A text file read in large blocks (one system read per MiB) whose lines are taken from the
// block in memory: the raw-file readers' source. Lines end as core/lines.h says (LF, CR LF,
// CR CR LF or a lone CR); the line end is not part of the line; a last line without one is a line.
class TextFile {
  public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // Takes over another's file (a module reset); a file of its own is closed.
    TextFile(TextFile&& o) noexcept { *this = std::move(o); }
    TextFile& operator=(TextFile&& o) noexcept;
    ~TextFile() { close(); }
    // Opens the file for reading; false with errno set when it cannot be opened.
    bool open(const std::string& path);
    bool is_open() const { return fd_ >= 0; }
    void close();
    // The next line, valid until the next call; status 0, or at the end of the file -1 and on a
    // read error the errno, false then.
    bool next(std::string_view& line, int& status);
    // Lines read since the file was opened: the number of the line read last.
    int line_number() const { return lines_; }
    // Whether the line next() gave last ended with a lone CR (not one of CR LF or CR CR LF): a
    // line that a CR inside it may have split in two.
    bool ended_by_cr() const { return cr_end_; }
    // Whether a line read so far ended otherwise (LF, CR LF or CR CR LF; a last line without a
    // line end does not count): where lines end so, a lone CR is a CR inside a line.
    bool ends_otherwise() const { return other_end_; }
    // Takes back `line`, the line the last call of next() gave: the next call gives it again.
    void unread(std::string_view line) {
        begin_ = static_cast<std::size_t>(line.data() - buf_.get());
        searched_ = 0;
        --lines_;
    }
    // Marks the place of the next line: back() reads again from there, however many lines were
    // read since (the buffer keeps them); let_go() drops the mark. For a reader that looks more
    // than one line ahead.
    void keep() {
        keep_ = begin_;
        kept_lines_ = lines_;
        kept_cr_ = cr_end_;
        keeping_ = true;
    }
    void back() {
        begin_ = keep_;
        lines_ = kept_lines_;
        cr_end_ = kept_cr_;
        searched_ = 0;
        keeping_ = false;
    }
    void let_go() { keeping_ = false; }

    // For tests of what a reader does on a read error: every file opened after this call has
    // its reads fail with `err` once `bytes` bytes of it have been read; err 0 or
    // stand::reset_files turns it off.
    static void fail_reads_after(std::size_t bytes, int err);

  private:
    bool fill(); // more of the file after the unread rest; false at the end or on an error
    int fd_ = -1;
    std::unique_ptr<char[]> buf_;     // not zeroed: only the bytes read are used
    std::size_t size_ = 0;            // of buf_
    std::size_t begin_ = 0, end_ = 0; // unread bytes of buf_
    // Unread bytes already searched for a line end (core::line_end) before the buffer was
    // filled up, so that a long line is searched once.
    std::size_t searched_ = 0;
    bool eof_ = false;
    int error_ = 0;
    std::size_t read_ = 0;    // bytes read from the file
    std::size_t fail_at_ = 0; // with fail_err_, reads fail past this many bytes (tests)
    int fail_err_ = 0;
    int lines_ = 0;
    // The place keep() marked, while keeping_: its offset in buf_, the line count and the line
    // end then.
    std::size_t keep_ = 0;
    int kept_lines_ = 0;
    bool kept_cr_ = false, keeping_ = false;
    bool cr_end_ = false;    // the line given last ended with a lone CR
    bool other_end_ = false; // a line ended otherwise (ends_otherwise)
};
// As read_line above, from a TextFile.
bool read_line(TextFile& in, std::string& line, int& status);

// The lines of a TextFile with one read ahead, for a reader that joins a line a CR inside it split
// in two: join() reads the next line and joins it to the line at hand where the two make a whole
// line of the reader's layout; else it holds the line, and next() gives it. A join needs its
// evidence: the line at hand ended by a lone CR, the next line ended otherwise, in a file whose
// lines end otherwise (TextFile::ends_otherwise). In a file whose lines all end with a lone CR,
// a CR inside a line cannot be told from a line end: its lines are read as with LF.
class JoiningLines {
  public:
    explicit JoiningLines(TextFile& in) : in_(in) {}
    // The next line, the one held first; status as read_line's.
    bool next(std::string& line, int& status);
    // Whether the line next() gave last ended with a lone CR (TextFile::ended_by_cr); of a joined
    // line, its second part.
    bool ended_by_cr() const { return cr_; }
    // Joins the next line to `line` (the line next() gave last) where the two bear a CR inside a
    // line (above), the next line is not blank, `goes_on` takes it and `whole` takes the two
    // joined (`part`: the length of the first); else the next line is held for next(), as it is
    // where a line is held already. A read that fails is met again by next().
    bool join(std::string& line, const std::function<bool(std::string_view next)>& goes_on,
              const std::function<bool(std::string_view whole, std::size_t part)>& whole);
    // The number the file gives the line next() gave last (TextFile::line_number), each part of
    // a joined line counted.
    int line_number() const { return in_.line_number() - (held_ ? 1 : 0); }
    // Lines joined to the line before them.
    int joined() const { return joined_; }
    // Takes the line held into `line`, where there is one: the reader stops before it.
    bool take_held(std::string& line);

  private:
    TextFile& in_;
    std::string held_line_;
    bool held_ = false;
    bool cr_ = false, held_cr_ = false; // the line given last, the line held, ended by a lone CR
    int joined_ = 0;
};

// What every raw-file reader says of two lines it reads as one, the line `at` of `file` (of the
// series, tree or block `name`) split in two by a CR inside it: "<file> line <at> - <name>: line
// <at + 1> goes on with it (a line split in two: a CR inside it?), read as one line".
std::string split_line_note(const std::string& file, int at, const std::string& name);

// What is left of a file where a reader stops: from `first` (a line not read as data; a blank
// one is not counted) to the end of the file, the lines that are not blank and the series among
// them, a line for which `begins` is true beginning one. `status` is that of the read that ended
// the count (-1 the end of the file); after a read error the counts are a lower bound.
struct Rest {
    int series = 0, lines = 0, status = -1;
};
Rest rest_of_file(TextFile& in, std::string_view first, const std::function<bool(std::string_view)>& begins);
// "<n> more series (<m> lines) not read", "at least " before the counts after a read error.
std::string rest_text(const Rest& r);

} // namespace rawfmt
