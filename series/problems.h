// Where a raw-file reader's messages go: the boxes of one file, the first few shown and the rest
// counted (every one of them then written to the problems report), problems that repeat said
// once with their names, the count of series not read, and names given to series that have none.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rawfmt {

// A message box (text, acknowledged by a key) and an I/O error box ("<label> <name> fail err =
// <status>") for a status other than 0; the box returns true when it was shown. `keep`: every
// problem of a file that had more than are shown is written to the problems report
// (kProblemsFile in the working folder); off where nothing is shown (a file looked at quietly).
struct Report {
    std::function<void(const std::string&)> message;
    std::function<bool(std::string_view label, std::string_view name, int status)> io_error;
    bool keep = true;
};
// Core's message hooks (core::message, core::io_error).
Report hook_report();

inline constexpr int kShownProblems = 5; // boxes per file before the rest are counted

// The problems report: for each file read that had more problems than are shown, or a repeated
// problem whose names were cut on the screen, one block: a heading "<program> <yyyy-mm-dd>
// <hh:mm:ss> - <file> - <m> problems" (local time) and under it, each indented by two blanks, its
// problems in the order they came (an error box as its text, a repeated one with every name; the
// first kKeptProblems of them, then "<file> - <k> more problems not kept: <kKeptProblems> kept of
// each file"), and "<file> - <k> of <n> series not read" where series were refused. The report's
// first line says how its blocks are told from a user's lines ("problems.prn - a file's block
// goes when the file is read again, with the lines under its heading that begin with two blanks;
// any other line you write here stays where it is"). A new reading of a file, by any of the
// programs, takes the place of that file's earlier block (the last of them where an earlier
// release left several; last in the report where there is none); other files' blocks keep their
// order. A block an earlier release wrote (lines not indented, dated or "<file> - <m> problems")
// is its heading and, among the lines up to the next heading, those of the shapes a reading
// wrote (a problem begins "<file> - ", "<file> line <n> - ", "<file> line <n>: ", "<file> lines
// <n>-<m>: " or as a damaged key line's, or is an I/O error's text, or one of the few that name
// the file later): its m problems, its not-kept line and its count of series not read; an
// undated heading over none of them is a user's line. Readings of several programs at once
// write the report one at a time, each building on the last. The blocks hold at most
// kReportLines lines: the oldest blocks of other files are removed to keep that, named by the
// line after the first "<program> <date> <time> - problems.prn keeps at most <kReportLines>
// lines: the blocks of <files> (<k> in all) removed" after those its earlier notes named: the
// first kCutNames names, then "..." (an earlier note naming more is cut so where it stands).
// Text the report did not write (a user's notes, any line not indented, among a block's lines
// too) is kept in its order among the other lines; the new block takes the earlier one's place
// at its heading, so a note that stood among the earlier block's lines follows the new block.
// Its lines may end in LF, CR LF, CR CR LF or a lone CR; the report is written with CR LF where
// its first line ends so, else LF.
inline constexpr const char* kProblemsFile = "problems.prn";
inline constexpr int kKeptProblems = 500; // problems a block keeps
inline constexpr int kReportLines = 2000; // lines the blocks hold in all
inline constexpr int kCutNames = 10;      // names a note of blocks removed gives

// The local date and time a block's heading gives: the system's clock, or `now` in its place (a
// test's fixed time) until it is set back with an empty function.
void set_problems_clock(std::function<std::tm()> now);

// The problems of one file: the first five are shown, the rest counted; close() writes them
// all to the problems report and tells "<n> more problems in <file>: all <m> in problems.prn"
// ("...: the first <kKeptProblems> of <m> in problems.prn" where the block is cut; "...:
// problems.prn not written (<the system's reason>)" where the report could not be written, the one
// text that says so, or "... not written - read <file> again to add its problems" where another
// reading held it past the wait; "<n> more problems in <file>" alone where the report keeps
// nothing). Where only names were cut, close() tells "<file> - every name in problems.prn" (or
// "<file> - problems.prn not written ..."). Series refused are counted
// against those read: close() says "<file> - <k> of <n> series not read" whenever any were refused
// (explained: the file gave nothing, when none was read).
class Problems {
  public:
    Problems() : Problems(std::string()) {}
    explicit Problems(std::string file, Report report = hook_report());
    // Starts the count for another file.
    void start(std::string file);
    // A message box about the file (counted).
    void say(std::string_view text);
    // The I/O error box for a status other than 0 (counted).
    void io(std::string_view label, std::string_view name, int status);
    // "<file> - <name> not read: <why>": a series refused (counted), the rest of the file read.
    void refuse(std::string_view name, const std::string& why);
    // The names of the series refused so far, trimmed, in file order (a pith file's lines of
    // trees not read go with them).
    const std::vector<std::string>& refused_names() const { return refused_names_; }
    // Series not read so far: those refused and those said in the reader's own words.
    int not_read_count() const { return refused_; }
    // Series not read that the reader says in its own words (a series without its end marker and
    // the rest of the file, a store full, a series too long, a block passed over): counted with
    // those refused.
    void not_read(int n) { refused_ += n > 0 ? n : 0; }
    // A series read from the file (counted against those refused).
    void given() { ++given_; }
    // A problem that may repeat in one file, such as a block passed over: said once by close(),
    // "<text><name><tail>" for one, else "<text><names> (<n> in all)<tail>" with the names trimmed
    // and joined by ", " (the first kRepeatNames of them, then "..."; every one in the report).
    void repeat(const std::string& text, std::string_view name, const std::string& tail = "");
    // A note of how values were read (their unit): shown however many problems came before,
    // never folded into the count; note_repeat as repeat, said by close() in the same way.
    void note(std::string_view text);
    void note_repeat(const std::string& text, std::string_view name, const std::string& tail = "");
    // Says the repeated problems, the count of series not read, then the problems that were not
    // shown (all of them written to the problems report), once.
    void close();
    const std::string& file() const { return file_; }
    int shown() const { return shown_; }
    // A message has said why the file gave nothing (more).
    bool explained = false;
    // The same count (where the reports go is not compared).
    bool operator==(const Problems& o) const {
        return file_ == o.file_ && shown_ == o.shown_ && more_ == o.more_ && explained == o.explained &&
               repeats_ == o.repeats_ && all_ == o.all_ && refused_ == o.refused_ && given_ == o.given_;
    }

  private:
    struct Repeat {
        std::string text, tail;
        std::vector<std::string> names;
        bool note = false; // always shown (note_repeat)
        bool operator==(const Repeat&) const = default;
    };
    void add_repeat(const std::string& text, std::string_view name, const std::string& tail, bool note);
    // A problem counted: `shown` in its box among the first five, `kept` in the report.
    void tell(const std::string& shown, std::string kept);
    // Puts the file's block (its problems and the count of series not read) in the problems
    // report in place of any earlier one; false when it could not be written, `why` then the
    // system's reason (no box of its own: the closing message says it).
    bool write_all(const std::string& series_line, std::string& why) const;
    std::string file_;
    Report report_;
    int shown_ = 0, more_ = 0;
    std::vector<Repeat> repeats_;  // in the order first seen
    std::vector<std::string> all_; // every problem counted, shown or not, in order
    int refused_ = 0, given_ = 0;  // series refused and read
    std::vector<std::string> refused_names_;
};
inline constexpr int kRepeatNames = 5; // names a repeated problem lists

// Name of the k-th series (or block) of a file that gives it none: the file's own name without
// extension, cut to leave room for "_" and k within 8 characters.
std::string unnamed_name(const std::string& file, int k);

// The series of a file kept without a name of their own: named by unnamed_name, told in one
// message for the file. No series enters a store with a blank name.
struct Unnamed {
    int n = 0;
    std::string first; // the name given to the first of them
    // The name of the k-th series or block; counts it as kept.
    std::string name(const std::string& file, int k);
    // Said once at the end of the file; `what` is what k counts ("block number", "series number").
    void report(Problems& problems, const std::string& file, const std::string& what) const;
};

// Why a series is refused whose values stop before its count: "<got> of <count> values, the file
// ends at line <line>", or "..., the next header at line <line>" when a header cut it short.
std::string values_short(long got, long count, int line, bool at_header);

} // namespace rawfmt
