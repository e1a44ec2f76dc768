// What the site-study set's table converters share: reading an outside table line by line with
// the line number at hand for messages, the series gathered from it before they go into the
// store, and the messages for lines that do not read and for limits.
#pragma once

#include <climits>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace plot {

// An outside text table read line by line.
class Lines {
  public:
    // Opens through stand::read_open: a missing file shows "'name' - Does not exist".
    bool open(std::string_view name);
    // Opens without a word when the file is missing (lists whose absent files are skipped).
    bool open_quiet(std::string_view name);
    // The next line without its line end; false at the end of the file.
    bool next(std::string& line);
    // Number of the line last read (1 for the first).
    int line() const { return n_; }
    const std::string& name() const { return name_; }

  private:
    std::ifstream in_;
    std::string name_;
    int n_ = 0;
};

// A series gathered from a table: rings in mm from the first year, ok 1 where measured.
struct Tree {
    std::string name;
    int fy = 0;
    std::vector<double> v;
    std::vector<int> ok;
    static constexpr int kDefaultPith = INT_MIN;
    int pith = kDefaultPith; // pith year; kDefaultPith: first year - 1
    double pthr = 0.1;       // pith distance, mm
    int n() const { return static_cast<int>(v.size()); }
    int ly() const { return fy + n() - 1; }
    void add(double value, bool measured = true) {
        v.push_back(value);
        ok.push_back(measured ? 1 : 0);
    }
};

// Fills the store from pool position 1 with the trees in order, in reading order; a tree the store
// has no room for is refused with the store's message and ends the filling. Returns the count.
int store_trees(const std::vector<Tree>& trees);

// "<file> line <n> does not read - series left out".
void bad_line(std::string_view file, int line);
void bad_line(const Lines& f);
// "<file>: <n> <what> over the limit of <cap> left out".
void over_limit(std::string_view file, std::string_view what, int n, int cap);
// A bare name read from a file, used as part of a path: refused ("<name> in <file> refused")
// when it holds "/", "\" or "..".
bool bare_name(std::string_view name, std::string_view file);

// A real field (columns col .. col + width - 1, blank 0) that must read as a finite number.
bool real_at(std::string_view line, int col, int width, double& out);
bool int_at(std::string_view line, int col, int width, int& out);

} // namespace plot
