// The steps of the Heidelberg parse shared by its files: a block's keys as read and the file as
// it is read, block by block (heidel_keys.cpp reads the keys, heidel_read.cpp the blocks).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "series/fields.h"
#include "series/heidel_read.h"
#include "series/parsed.h"
#include "series/problems.h"
#include "series/text_file.h"

namespace rawfmt::heidel {

inline bool heidel_header(std::string_view l) { return starts_upper(l, "HEADER:"); }

// The keys of one block as read.
struct Keys {
    std::string name;
    std::optional<long long> begin, end, length;
    int begin_at = 0, end_at = 0, length_at = 0; // their lines
    UnitKeys units;                              // the "Unit=" lines, the last in force
    bool chrono = false;
    // A date key given again with another year (the last in force): "DateBegin=<b> disagrees
    // with DateBegin=<a> (line <m>)" and the later key's line, said when the series is read.
    std::string date_clash;
    int clash_at = 0;
    // A key line followed by a line without a key that would go on with it, as a line end inside
    // the value leaves it ("Unit=1/10" and "00 mm"): the key (upper case), the value read and the
    // value the two make, both lines' text and the key line's number. Settled when the keys end
    // (HeidelFile::settle_rests).
    struct Rest {
        std::string key, value, joined, text, next;
        int at = 0;
    };
    std::vector<Rest> rests;
    // The first key the reading takes whose name a line end split ("DateE" and "nd=2011"):
    // "DateEnd= split over lines <m>-<n>", named where the block is refused.
    std::string broken;
    // The first year: DateBegin=, else DateEnd= less the count.
    long long first() const { return begin ? *begin : end && length ? *end - *length + 1 : kKeyUnset; }
    // The line that gives the first year.
    int first_at() const { return begin ? begin_at : end_at; }
};

// How a block's key lines ended: at its "DATA:" line, at the next "HEADER:" or after 200 lines
// without one, or at the end of the file (said there).
enum class KeysEnd { data, no_data, eof };

// A block's key lines as they are read (HeidelFile::read_keys).
struct KeyLines {
    bool keys = false;   // a key read
    bool headed = false; // the block's HEADER: line read
    // The key lines read before the HEADER: line (0 none), and the first of them.
    int loose_from = 0, loose_to = 0;
    std::string loose_first;
    std::string joined; // a key line run on into the line at hand, read next
    bool part = false;  // the line at hand is such a line
    // The line before, where it was a key line of the block: its number (0 none), key (upper
    // case), value and text.
    int key_at = 0;
    std::string key, value, key_text;
    // A run of the block's header lines that hold no key, said when it ends: its first and last
    // line (0 none), the first one's text, the last one's text.
    int bare_from = 0, bare_to = 0;
    std::string bare_first, bare_last;
};

// A block's values as read: the values (those past the count taken), how many, the first year,
// and whether values of the count stand off their fields (the series refused).
struct BlockValues {
    std::vector<double> v;
    long n = 0;
    long long from = 0;
    bool off = false;
};

// One Heidelberg file as it is read, block by block: the steps of parse_heidel.
class HeidelFile {
  public:
    HeidelFile(TextFile& in, const std::string& file, const HeidelRules& rules, const StoreRoom& room,
               Problems& problems, Parsed& out)
        : in_(in), file_(file), rules_(rules), room_(room), problems_(problems), out_(out) {}

    // The file's first line; false (said) for a file without one.
    bool first_line() {
        if (next(line_))
            return true;
        problems_.io(rules_.labels.first, file_, status_);
        return false;
    }
    // Reads the block whose "HEADER:" line is at hand; false where the file ends with it.
    bool read_block();
    // The closing notes: the units taken by the mean value, the series named for want of a name.
    void close() {
        say_units_by_mean();
        unnamed_.report(problems_, file_, "block number");
    }
    bool told() const { return told_; }

  private:
    bool next(std::string& l) {
        const bool ok = lines_.next(l, status_);
        if (!ok && status_ != -1)
            out_.read_error = status_;
        return ok;
    }
    KeysEnd read_keys(Keys& k, std::string& bad);
    bool header_after_keys(KeyLines& r);
    void key_line(Keys& k, std::string& bad, KeyLines& r);
    void bare_line(Keys& k, KeyLines& r);
    bool key_rest(Keys& k, KeyLines& r, const std::string& key);
    void say_bare(KeyLines& r);
    void settle_rests(Keys& k);
    bool next_key_line(const Keys& k, KeyLines& r);
    void take_key(Keys& k, const std::string& key, const std::string& value, std::string& bad);
    bool refused(const Keys& k, const std::string& bad, bool data, const std::string& shown);
    void split_key();
    bool pass_block();
    bool no_room(long count, const std::string& shown, int block_at);
    double unit_of(const Keys& k, const std::vector<double>& v, long n, bool& thousandths) const;
    bool values_refused(const std::vector<double>& v, long count, long n, long long from, double unit,
                        bool off, bool cut_short, const std::string& shown);
    void say_keys_read(const Keys& k, long long from, long n, double unit, bool thousandths,
                       const std::string& shown);
    bool take_series(const Keys& k, const std::vector<double>& v, long n, long long from, double unit,
                     int block_at, const std::string& shown);
    bool after_values();
    BlockValues read_values(const Keys& k, long count, const std::string& shown);
    void say_values_read(const BlockValues& b, double unit, const std::string& shown);
    void say_units_by_mean();

    TextFile& in_;
    const std::string& file_;
    const HeidelRules& rules_;
    const StoreRoom& room_;
    Problems& problems_;
    Parsed& out_;
    // The file's lines outside a block's values: a key line split by a CR joined (split_key), or
    // the line after it held and given next.
    JoiningLines lines_{in_};
    std::string line_; // the line at hand
    int key_at_ = 0;   // its number, among a block's keys
    int status_ = 0;   // of the last read
    int said_to_ = 0;  // the lines up to this one were said by split_key already
    bool told_ = false;
    long used_ = 0; // rings taken
    int block_ = 0;
    Unnamed unnamed_;
    HeidelData vals_;
    int by_mean_[2] = {0, 0};     // blocks without a "Unit=" line read in 1/100 mm, in 1/1000 mm (by_mean)
    std::set<std::string> names_; // the names of the series taken, as read
};

} // namespace rawfmt::heidel
