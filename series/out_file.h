// The output text file every writer of the three programs writes through: written whole or not
// at all, its failures said once, the values changed to fit it said at its close.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/whole_file.h"
#include "series/problems.h"

namespace rawfmt {

// An output text file, written whole or not at all (core::WholeFile): a file written anew takes
// its name only when close() has written, flushed and closed everything, and an append that fails
// is cut back, so a failure leaves the earlier file byte for byte. A failed open or write shows
// the error box once (the status variable that `status` returns gets the errno of the failed
// operation, 0 after a success), says "<file>: the earlier file is kept" (or "nothing was
// written") once the file was opened, and abandons the file: nothing more is written to it.
// Within a save of several files (OneSave) only the save's first failure shows its box, and what
// the files left is said in one text when the save ends. The status is looked up at each use, so
// a file object may outlive a reset of the module data that holds it.
class OutFile {
  public:
    OutFile(int& (*status)(), Report report) : status_(status), report_(std::move(report)) {}
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    // Takes over another's file; a file of its own is dropped without a word, its earlier file kept
    // (a module reset after a stop cut it short). A file taken over open (the old instance of a
    // module reset) is dropped without a word when destroyed.
    OutFile(OutFile&& o) noexcept;
    OutFile& operator=(OutFile&& o) noexcept;
    // A file still open was never closed (a writer that left it): it is abandoned, the earlier
    // file kept, and that is said as a failure ("<file>: not finished - the earlier file is
    // kept"); while an exception leaves the writer, it is abandoned without a word.
    ~OutFile();
    // The same open file; two closed files are equal.
    bool operator==(const OutFile& o) const { return file_.stream() == o.file_.stream(); }

    // Creates the file, replacing any of that name at close(), or appends to it (creating it when
    // missing, ending a last line left without a line end) when app; false after the error
    // box labelled `label` with the file name. A file the user may not write is refused. Lines
    // appended end as the earlier file's first line does (CR LF or LF).
    bool open(std::string_view name, bool app, std::string_view label);
    // As open, for a save whose text is built on what the file holds (read by its name once this
    // returns true): the file is held alone until it is closed (core::WholeFile::open_alone). An
    // append is always held so.
    bool open_alone(std::string_view name, bool app, std::string_view label);
    // Ends the lines put from now on with CR LF (on) or LF (off): a writer that copies a file's
    // text itself keeps that file's line ends.
    void crlf(bool on) { crlf_ = on; }
    // Writes text and the file's line end; false (after the error box label + errname, the first time)
    // when the line cannot be written. flush passes the line on at once, so that a failure is
    // told at the line that failed.
    bool put(std::string_view text, std::string_view label, std::string_view errname, bool flush = false);
    bool is_open() const { return file_.is_open(); }
    bool ok() const { return file_.is_open() && !failed_; }
    // The file's name as opened.
    const std::string& name() const { return name_; }
    // Notes n values changed to fit the file (clamped, cut, moved off a code the layout gives a
    // meaning), of the kind `what`: told once by close() as "<file> - <what>: <count>", the
    // kinds in the order first noted, joined by "; ".
    void changed(std::string_view what, int n = 1);
    // Closes the file and puts it in place; a failure of the last lines is told with label +
    // errname (the earlier file then stays), then the changes noted. While a Together is open
    // the file is handed to it instead, to be put in place with the other files of the save.
    void close(std::string_view label, std::string_view errname);
    void close() { close("Write", name_); }
    // What is said after a failure once the file was opened, in place of "<file>: the earlier
    // file is kept" (or "nothing was written"); also said after a failed open when set.
    void failure_text(std::string text) { failure_text_ = std::move(text); }
    bool failed() const { return failed_; }
    // Drops the file without a word: what was written is undone, the earlier file stays.
    void discard();
    // Closes several open files and puts them in place together, all or none
    // (core::commit_together); a failure is told once with `label` and the files' names, then
    // in one text what each file left (OneSave). False when any file failed before or here.
    friend bool close_together(const std::vector<OutFile*>& files, std::string_view label);
    // Says once the file is in place (after the changes noted); dropped when it fails.
    void after_close(std::string text) { after_.push_back(std::move(text)); }

  private:
    friend class Together;
    bool open_as(std::string_view name, bool app, std::string_view label, bool alone);
    // A failure: `err` is the status; its error box (labelled `label` with `errname`) is shown
    // unless the file's own text said it already (another save holds the file).
    void fail(std::string_view label, std::string_view errname, int err);
    // A file of its own that takes this one's open file, its failure text and what is to be said
    // once in place, with the same status and report; this one stays as it was, closed.
    std::unique_ptr<OutFile> hand_over();
    // Says (or leaves to the save open, OneSave) what the failed file left; `boxed` tells whether
    // its error box was shown (else a file that was never opened is named too).
    void tell_failure(bool opened, bool boxed = true);
    void tell_changes();
    int& (*status_)();
    Report report_;
    core::WholeFile file_;
    std::string name_;
    bool failed_ = false;
    std::string failure_text_;                         // "" the default text
    int unwinding_ = 0;                                // exceptions in flight when opened
    std::vector<std::pair<std::string, int>> changed_; // kinds and counts, in the order first noted
    std::vector<std::string> after_;                   // said once in place
    bool quiet_ = false; // taken over open at a module reset: dropped without a word
    bool crlf_ = false;  // lines end in CR LF (a file appended to that has them)
};
bool close_together(const std::vector<OutFile*>& files, std::string_view label);

} // namespace rawfmt
