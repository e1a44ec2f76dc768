// An outside data set read line by line, counting its lines, so that a converter can say where a
// set ended early or held a field that does not read.
#pragma once

#include <string>
#include <string_view>

#include "series/raw_format.h"

namespace plot {

class DataLines {
  public:
    // Opens the file (a missing file: "'name' - Does not exist"; a failed open: the "Open" box).
    bool open(std::string_view name);
    // The next line, valid until the next call; false at the end of the file.
    bool next(std::string_view& line);
    // Passes over n lines; false when the file ends first.
    bool skip(int n);
    // DataLines read so far (the number of the line last returned).
    int line() const { return line_; }
    const std::string& name() const { return name_; }
    // "<file> ends at line n - nothing written": the set is shorter than its layout. Returns false.
    bool ended() const;
    // "<file> line n does not read - nothing written". Returns false.
    bool bad() const;

  private:
    rawfmt::TextFile in_;
    std::string name_;
    int line_ = 0;
};

} // namespace plot
