// The one walk of a file's chronologies that the readers and the chronology writers take.
#include "series/index_read.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "series/index_columns.h"
#include "series/late_years.h"

namespace rawfmt {

// ---- a file's chronologies

IndexWalk::IndexWalk(std::string& line, Read read, std::string file, const IndexRules& rules, IndexSay say)
    : line_(line), read_(std::move(read)), file_(std::move(file)), rules_(rules), say_(std::move(say)) {}

// A line held in ahead_ is handed out before the file is read again, and a stored end or failure
// comes back here with its status. at_ rises by one for a line handed out and stays put on
// failure, so it is the number of the line in hand.
bool IndexWalk::get(std::string& into, int& status) {
    if (has_ahead_) {
        has_ahead_ = false;
        into.swap(ahead_);
        status = ahead_status_;
        if (status != 0)
            return false;
    } else if (!read_(into, status)) {
        return false;
    }
    ++at_;
    return true;
}

bool IndexWalk::begin(int& status) {
    status = 0;
    in_hand_ = get(line_, status);
    if (!in_hand_) {
        ended_ = true;
        status_ = status;
    }
    return in_hand_;
}

bool IndexWalk::ahead(std::string& line) const {
    if (!has_ahead_ || ahead_status_ != 0)
        return false;
    line = ahead_;
    return true;
}

// Drives next() to the end with these rules and no messages; both changes stay in the walk. A
// damaged chronology counts as one, a failed read does not: two read, one damaged and then a
// failure give 3.
int IndexWalk::count_rest(const IndexRules& rules) {
    rules_ = rules;
    rules_.capacity = 0; // every row past the capacity: read, none kept
    rules_.cut = true;
    say_ = [](const std::string&) {};
    int n = 0;
    IndexBlock b;
    while (next(b))
        n += b.met == IndexMet::failed ? 0 : 1;
    return n;
}

// The lines of the damaged chronology of site passing_ after the one in hand: lines of numbers of
// its site whose decades follow on. False after a failed read (status_).
bool IndexWalk::pass_damaged() {
    // A moved-from string has no dependable value, so passing_ is cleared outright; more() takes
    // an empty passing_ to mean nothing is left to pass over.
    const std::string site = std::move(passing_);
    passing_.clear();
    IndexLine l;
    int last = parse_index(line_, l) ? l.year : INT_MIN; // the last year read of its lines
    int status = 0;
    while ((in_hand_ = get(line_, status)) && (is_decade_line(line_) || holds_numbers(line_)) &&
           same_site(line_, site)) {
        if (is_decade_line(line_) && parse_index(line_, l)) {
            // A decade that does not rise starts another chronology of the same site: after 1950
            // and 1960, a line of 1970 is passed over, but one of 1900 stops the loop and stays in
            // hand for next().
            if (last != INT_MIN && decade_of(l.year) <= decade_of(last))
                break;
            last = l.year;
        }
    }
    if (in_hand_)
        return true;
    ended_ = true;
    status_ = status;
    // The end of the file gives true, as it is no failure; more() then finds no line in hand and
    // ends the walk.
    return status == -1;
}

// Reads at most one line past the one in hand and keeps it, or its failure, for get() to deliver
// later. A second call before that returns the same line without reading.
bool IndexWalk::peek(std::string& after) {
    if (!has_ahead_) {
        int status = 0;
        const bool got = get(ahead_, status);
        if (got)
            --at_; // the line after is handed out again
        has_ahead_ = true;
        ahead_status_ = got ? 0 : status;
    }
    if (ahead_status_ != 0)
        return false;
    after = ahead_;
    return true;
}

// Tries the first line again with an added blank taken out, and accepts it only when the next line
// confirms it: same site, and a year one decade on, so a first year of 1950 needs 1960 below it.
bool IndexWalk::unshift_first(std::string& name) {
    std::string next;
    if (!peek(next))
        return false;
    IndexLine n;
    if (!is_decade_line(next) || !parse_index(next, n))
        return false;
    std::string r;
    const std::size_t p = added_blank(
        line_,
        [&](const IndexLine& l) { return same_site(next, l.site) && n.year == decade_of(l.year) + 10; }, r);
    if (p == std::string::npos)
        return false;
    IndexLine l;
    parse_index(r, l);
    // The message and the name test both need the line as it was read, so line_ is replaced last.
    say_(file_ + " line " + std::to_string(at_) + " - " +
         added_blank_text(line_, p, index_site_name(r), l.year));
    if (name == index_site_name(line_)) // named by its site, not by a title
        name = index_site_name(r);
    line_ = r;
    return true;
}

bool IndexWalk::more() {
    if (ended_ || (!passing_.empty() && !pass_damaged()))
        return false;
    int status = -1; // no line in hand: the end of the file
    while (in_hand_ && blank(line_))
        in_hand_ = get(line_, status);
    if (!in_hand_) {
        ended_ = true;
        status_ = status;
    }
    return in_hand_;
}

// Gives one block per call: read, damaged or failed, each with true; false means the walk is over.
// A damaged block leaves its site in passing_, and the rest of its lines are skipped at the start
// of the next call, through more().
bool IndexWalk::next(IndexBlock& b) {
    b = IndexBlock();
    const auto failed = [&](int status) {
        ended_ = true;
        b.met = IndexMet::failed;
        b.status = status;
        return true;
    };
    if (!more()) { // a failed read is met once
        const bool fail = status_ != -1 && !told_;
        told_ = true;
        return fail && failed(status_);
    }
    b.start = at_;
    // Lines are drawn through get() and peek(), so one already held ahead is not lost and at_
    // keeps step.
    const IndexHead h = chronology_start(
        line_, at_, [this](int& status) { return get(line_, status); }, file_, say_,
        [this](std::string& after) { return peek(after); });
    b.name = h.name;
    switch (h.kind) {
    case IndexStart::end:
        in_hand_ = false;
        status_ = h.status;
        told_ = true;
        return h.status != -1 ? failed(h.status) : (ended_ = true, false);
    case IndexStart::damaged:
        // Once repaired, the line is read below like any other decade line.
        if (unshift_first(b.name))
            break;
        b.met = IndexMet::damaged;
        b.bad_at = at_;
        b.bad_row = 1;
        b.why = index_fault(line_);
        b.site = index_site_name(line_);
        passing_ = core::sub(line_, 1, 6);
        return true;
    case IndexStart::decade:
        break;
    }
    b.first_line = at_;
    // Copied now because line_ is handed to index_chron to read into, and the site is still needed
    // if a later line is bad.
    const std::string site = core::sub(line_, 1, 6);
    align_first(line_, file_ + " line " + std::to_string(at_) + " - ", say_);
    // The lines after the first straight from the file, counted by index_chron, unless a line
    // read ahead is still to be handed out.
    if (has_ahead_)
        index_chron(
            line_, [this](std::string& l, int& status) { return get(l, status) && (--at_, true); }, rules_,
            b.chron, cr_);
    else
        index_chron(line_, read_, rules_, b.chron, cr_);
    at_ += b.chron.taken;
    if (b.chron.has_ahead) { // the line read ahead is the walk's next
        b.chron.has_ahead = false;
        has_ahead_ = true;
        ahead_.swap(b.chron.ahead);
        ahead_status_ = b.chron.ahead_status;
    }
    switch (b.chron.end) {
    case IndexEnd::bad_line:
        b.met = IndexMet::damaged;
        b.bad_row = b.chron.at;
        b.bad_at = b.first_line + b.chron.at - 1;
        b.why = index_fault(line_);
        b.site = index_site_name(site);
        passing_ = site;
        return true;
    case IndexEnd::read_error:
        ended_ = true;
        b.met = IndexMet::failed;
        b.status = b.chron.status;
        return true;
    case IndexEnd::eof:
        in_hand_ = false;
        ended_ = true;
        break;
    case IndexEnd::full: // refused by its reader: nothing of it said
        ended_ = true;
        b.met = IndexMet::read;
        return true;
    // The chronology is still handed out as read, but the walk stops after it; the caller can tell
    // by chron.end.
    case IndexEnd::stray:
        ended_ = true;
        break;
    case IndexEnd::next:
        break;
    }
    b.met = IndexMet::read;
    say_read(b.chron, file_, b.first_line, say_);
    return true;
}

// A limit of zero or less means no limit. On reaching the limit it returns at once, without
// counting the file's lines.
IndexFileWalk walk_index_file(const std::string& file, int limit) {
    IndexFileWalk w;
    TextFile in;
    if (!in.open(file))
        return w;
    std::string line;
    IndexWalk walk(
        line, [&in](std::string& into, int& status) { return read_line(in, into, status); }, file, kBankRules,
        [](const std::string&) {});
    walk.lone_cr([&in] { return in.ended_by_cr(); });
    int status = 0;
    // A status of -1 is a file with no lines, which is not a failure.
    bool ok = walk.begin(status) || status == -1;
    IndexBlock b;
    while (ok && !w.full && walk.next(b)) {
        switch (b.met) {
        case IndexMet::read:
            w.read.push_back({b.name, b.start, b.first_line});
            if (b.chron.end == IndexEnd::stray) {
                w.stop_at = b.first_line + b.chron.at - 1;
                w.stop_why = "year " + std::to_string(b.chron.year) + " where " +
                             std::to_string(b.chron.due) + " was due";
            }
            w.full = limit > 0 && static_cast<int>(w.read.size()) >= limit;
            break;
        case IndexMet::failed:
            ok = false;
            break;
        case IndexMet::damaged:
            break;
        }
    }
    if (w.full) {
        w.opened = ok;
        return w;
    }
    // The rest of the file, for its count of lines.
    while (ok && read_line(in, line, status)) {
    }
    // True only if reading got to the end of the file, so a failure after the last chronology also
    // counts as not opened.
    w.opened = ok && status == -1;
    w.lines = in.line_number();
    return w;
}

} // namespace rawfmt
