// The files of one save put in place together, all or none; a failed save said once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "series/out_file.h"
#include "series/problems.h"

namespace rawfmt {

// One save as the user sees it: the files one action writes (a save of several files, a figure
// set's or a report's entry). Its failure is said once: the error box of the first file that
// fails, then, when the save ends, one text of what every file that failed or was dropped with
// it left ("a.rww, a.ind and a.pth: the earlier files are kept"; "b.crn: nothing was written";
// a file not as it was says what it holds, as on its own). A file that fails after the first
// shows no error box of its own; what is written is as without it. One is open at a time: one
// made while another is open joins it, and the outermost says the text. Without one open, each
// file's failure is said as it comes (its box, then its own text).
class OneSave {
  public:
    OneSave();
    // Ends the save (end()); while an exception unwinds it, without a word.
    ~OneSave();
    OneSave(const OneSave&) = delete;
    OneSave& operator=(const OneSave&) = delete;
    // Says what the failed files left, once, and closes the save (one that joined another says
    // nothing: the other says it when it ends).
    void end();
    // A file of the open save failed: true when its error box is to be shown (the save's first
    // failure, or no save open).
    static bool first_failure();
    // What a failed file `name` left, to be said when the save ends (at once, through `report`,
    // with no save open): `text`, or where it is empty, that the earlier file is kept (`existed`)
    // or nothing was written.
    static void left(const Report& report, const std::string& name, bool existed,
                     const std::string& text = "");

  private:
    struct Left {
        std::string name;
        bool existed = false;
        std::string text;
    };
    std::vector<Left> left_; // in the order said
    Report report_;          // of the first file left
    bool failed_ = false;    // a file of it failed (its error box shown)
    bool own_ = false;       // the save open; false for one that joined another
    int unwinding_ = 0;      // exceptions in flight when opened
};

// The text a failed save says of its files: those whose earlier file is kept, then those of which
// nothing was written, each group in one clause ("a and b: the earlier files are kept"), then the
// texts of files that say their own; joined by "; ", each file and text once.
std::string left_together(const std::vector<std::string>& kept, const std::vector<std::string>& fresh,
                          const std::vector<std::string>& texts);

// The files of one save put in place together, all or none (a save of several files: a raw
// set and its pith file, a save file and its chronology file). While it is open, each OutFile
// closed hands its file over instead of putting it in place; close() then puts them all in
// place at once (close_together). A file that fails meanwhile (said by its writer) drops the
// set: close() abandons the files handed over and says, with the failed file, what each left
// ("<files>: the earlier files are kept", or "nothing was written"), in one text. One set is open at a time:
// one made while another is open joins it (its close() only tells whether the set failed so far). A set is
// one save (OneSave): its failure is said once.
class Together {
  public:
    Together();
    // Files still held (close() not reached) are abandoned, said kept in one text.
    ~Together();
    Together(const Together&) = delete;
    Together& operator=(const Together&) = delete;
    // Puts the files handed over in place together; false when a file of the set failed (here
    // or before, said). The set is closed: files closed later are put in place on their own.
    bool close(std::string_view label = "Rename");
    bool failed() const { return failed_; }
    // Notes a failure of a file of the set (OutFile::fail).
    void fail() { failed_ = true; }
    // Takes a file closed while the set is open (OutFile::hand_over: the open file alone, never
    // the writer that wrote it, which may serve later saves).
    void hold(std::unique_ptr<OutFile> f);

  private:
    void drop();
    OneSave save_; // its failure said once
    std::vector<std::unique_ptr<OutFile>> files_;
    bool failed_ = false;
    bool own_ = false; // the set open; false for one that joined another
};

} // namespace rawfmt
