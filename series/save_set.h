// The files of one save put in place together, all or none.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "series/out_file.h"

namespace rawfmt {

// The files of one save put in place together, all or none (a save of several files: a raw
// set and its pith file, a save file and its chronology file). While it is open, each OutFile
// closed hands its file over instead of putting it in place; close() then puts them all in
// place at once (close_together). A file that fails meanwhile (said by its writer) drops the
// set: close() abandons the files handed over and says of each "<file>: the earlier file is
// kept" (or "nothing was written"). One set is open at a time: one made while another is open
// joins it (its close() only tells whether the set failed so far).
class Together {
  public:
    Together();
    // Files still held (close() not reached) are abandoned, each said kept.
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
    std::vector<std::unique_ptr<OutFile>> files_;
    bool failed_ = false;
    bool own_ = false; // the set open; false for one that joined another
};

} // namespace rawfmt
