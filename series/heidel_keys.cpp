// The key lines of a Heidelberg block: a line's key and value, keys one character off, key lines
// run together or split by a CR, and the keys a block's reading takes.
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/fields.h"
#include "core/text.h"
#include "series/heidel_file.h"
#include "series/heidel_read.h"
#include "series/text_file.h"

namespace rawfmt {

bool heidel_key(const std::string& line, std::string& key, std::string& value) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = core::upper(core::trim(line.substr(0, eq)));
    value = core::rtrim(line.substr(eq + 1));
    return true;
}

namespace heidel {

namespace {

// The keys the readers take, as files spell them.
constexpr std::string_view kKeyNames[] = {"KeyCode", "DateBegin", "DateEnd", "Length", "Unit", "DataFormat"};

// Whether a and b (upper case) differ by one character added, lost or changed, or by two
// neighbouring characters swapped ("UNTI", "EKYCODE").
bool one_edit(std::string_view a, std::string_view b) {
    if (a.size() > b.size())
        std::swap(a, b);
    if (a == b || b.size() - a.size() > 1)
        return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i])
        ++i;
    if (a.size() != b.size())
        return a.substr(i) == b.substr(i + 1);
    return a.substr(i + 1) == b.substr(i + 1) ||
           (i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2));
}

// A line among a block's keys that is a key the readers take with one character added, lost or
// changed ("Unt=", "DateBegin1900" without its "="): the key it stands for, "" for none.
std::string_view near_key(const std::string& line) {
    const std::size_t eq = line.find('=');
    const std::string key = core::upper(core::trim(line.substr(0, eq)));
    for (std::string_view k : kKeyNames) {
        const std::string name = core::upper(std::string(k));
        if (eq == std::string::npos ? key.starts_with(name) : one_edit(key, name))
            return k;
    }
    return {};
}

// A key line that runs on into another (a line end lost): "HEADER:" with a key after it, or a
// key whose value holds another key the readers take or the "DATA:" line. The value of a key the
// readers do not take is free text ("Comment=raw data: lab sheet", "Remark=total length=12 cm",
// "Comment=Length=12 before the bark was lost"): a key in it is another line only where it is
// glued to text before it, as a lost line end leaves it; at the start of the text it is text.
// Returns where the second line begins (0 for none) and says it with the file and line.
std::size_t joined_key(const std::string& line, const std::string& file, int at, Problems& problems) {
    const std::string up = core::upper(line);
    std::size_t from = 0;
    if (up.starts_with("HEADER:")) {
        from = line.find('=', 7) == std::string::npos ? 0 : line.find_first_not_of(" \t", 7);
    } else if (const std::size_t eq = up.find('='); eq != std::string::npos) {
        const std::string key = core::trim(up.substr(0, eq));
        const bool taken = std::any_of(std::begin(kKeyNames), std::end(kKeyNames),
                                       [&key](std::string_view k) { return core::upper(k) == key; });
        const auto run_on = [&](std::size_t p) {
            return p != std::string::npos &&
                   (taken || (p > eq + 1 && line[p - 1] != ' ' && line[p - 1] != '\t'));
        };
        from = std::string::npos;
        for (std::string_view k : kKeyNames)
            if (const std::size_t p = up.find(core::upper(k) + "=", eq + 1); run_on(p) && p < from)
                from = p;
        if (const std::size_t p = up.find("DATA:", eq + 1); run_on(p) && p < from)
            from = p;
    }
    if (from == 0 || from == std::string::npos)
        return 0;
    const std::string said = "line " + std::to_string(at) + " - \"" + core::cut(line, 60) + "\": ";
    const std::string second = core::rtrim(line.substr(from));
    if (up.starts_with("HEADER:"))
        problems.say(file + " " + said + "a key line joined to its HEADER: line, read as " + second);
    else
        problems.say(file + " " + said + "two key lines joined, read as " +
                     core::rtrim(line.substr(0, from)) + " and " + second);
    return from;
}

// Whether a line begins as a key the readers take or a block's line does, or is the start of one
// (two characters or more), in any case: a key line whose "=" was lost ("DATA" whose colon was),
// or one split itself ("DateB"), no part of a name.
bool begins_as_key(const std::string& line) {
    const std::string up = core::upper(core::rtrim(line));
    const auto begins = [&up](std::string_view name) {
        const std::size_t n = std::min(up.size(), name.size());
        return n >= 2 && up.compare(0, n, name, 0, n) == 0;
    };
    return begins("HEADER:") || begins("DATA:") ||
           std::any_of(std::begin(kKeyNames), std::end(kKeyNames),
                       [&](std::string_view k) { return begins(core::upper(k)); });
}

// Whether a key line (`key` in upper case) and the line after it, `after`, read as one line
// (`value` the value they make): a year or a count that reads, a usual unit, a name whose part
// on the line after holds no blank and begins as no key; any other key's value as it stands.
bool joined_reads(const std::string& key, const std::string& value, const std::string& after) {
    if (key == "UNIT") {
        const HeidelUnit u = heidel_unit(value);
        return u.note.empty() && u.odd.empty();
    }
    if (key == "KEYCODE")
        return rtrimmed(after).find_first_of(" \t") == std::string_view::npos && !begins_as_key(after);
    if (key == "DATEBEGIN" || key == "DATEEND" || key == "LENGTH") {
        int v = 0;
        return int_text(value, v) == kOk && year_ok(v) && (key != "LENGTH" || v >= 0);
    }
    return true;
}

// Whether a key's value reads on its own: a year or count, a unit understood; any name.
bool value_reads(const std::string& key, const std::string& value) {
    if (key == "UNIT")
        return heidel_unit(value).note.empty();
    if (key == "DATEBEGIN" || key == "DATEEND" || key == "LENGTH") {
        int v = 0;
        return int_text(value, v) == kOk && year_ok(v) && (key != "LENGTH" || v >= 0);
    }
    return key == "KEYCODE";
}

// Whether two values of a key read alike: units of one size, one year or count.
bool same_reading(const std::string& key, const std::string& a, const std::string& b) {
    if (key == "UNIT")
        return heidel_unit(a).divisor == heidel_unit(b).divisor;
    if (key == "KEYCODE")
        return core::trim(a) == core::trim(b);
    int x = 0, y = 0;
    return int_text(a, x) == kOk && int_text(b, y) == kOk && x == y;
}

// A key (upper case) as files spell it, with its "=".
std::string key_spelled(const std::string& key) {
    for (std::string_view k : kKeyNames)
        if (core::upper(k) == key)
            return std::string(k) + "=";
    return key + "=";
}

// Whether the block's other dates and count bear the value the key line and the line after it
// make, and not the value read: a date or count the two others check. The value the two make
// then taken into the block's keys.
bool block_bears(Keys& k, const Keys::Rest& t) {
    int was = 0, now = 0;
    if (int_text(t.value, was) != kOk || int_text(t.joined, now) != kOk)
        return false;
    std::optional<long long>* key = nullptr;
    std::function<bool(long long)> bears;
    if (t.key == "DATEBEGIN" && k.begin_at == t.at && k.end && k.length) {
        key = &k.begin;
        bears = [&k](long long v) { return v + *k.length - 1 == *k.end; };
    } else if (t.key == "DATEEND" && k.end_at == t.at && k.begin && k.length) {
        key = &k.end;
        bears = [&k](long long v) { return *k.begin + *k.length - 1 == v; };
    } else if (t.key == "LENGTH" && k.length_at == t.at && k.begin && k.end) {
        key = &k.length;
        bears = [&k](long long v) { return *k.end - *k.begin + 1 == v; };
    }
    if (key == nullptr || !bears(now))
        return false;
    *key = now;
    return true;
}

} // namespace

// A key the block's reading takes: its name, dates, count, unit and data format; a date or count
// that does not read is kept in `bad` (the first only) to refuse the block.
void HeidelFile::take_key(Keys& k, const std::string& key, const std::string& value, std::string& bad) {
    int v = 0;
    if (key == "KEYCODE") {
        k.name = core::trim(value);
        // A name beginning with "=" ("KeyCode==A1") is a damaged key line: said, and the block
        // read as one without a name.
        if (!k.name.empty() && k.name.front() == '=') {
            problems_.say(file_ + " line " + std::to_string(key_at_) + " " +
                          core::rtrim(core::cut(line_, 32)) +
                          ": a damaged key, read as a series without a name");
            k.name.clear();
        }
    } else if (key == "DATEBEGIN" || key == "DATEEND" || key == "LENGTH") {
        const bool length = key == "LENGTH";
        if (int_text(value, v) != kOk || !year_ok(v) || (length && v < 0)) {
            if (bad.empty())
                bad =
                    "line " + std::to_string(key_at_) + " " + core::rtrim(core::cut(line_, 32)) +
                    (length ? " is no count of rings" : " is no year within +-" + std::to_string(kYearLimit));
        } else if (key == "DATEBEGIN" || key == "DATEEND") {
            const bool begin = key == "DATEBEGIN";
            std::optional<long long>& date = begin ? k.begin : k.end;
            int& at = begin ? k.begin_at : k.end_at;
            const std::string spelled = begin ? "DateBegin=" : "DateEnd=";
            if (date && *date != v && k.date_clash.empty()) {
                k.date_clash = spelled + std::to_string(v) + " disagrees with " + spelled +
                               std::to_string(*date) + " (line " + std::to_string(at) + ")";
                k.clash_at = key_at_;
            }
            date = v;
            at = key_at_;
            if (minus_apart(value))
                problems_.say(file_ + " line " + std::to_string(key_at_) + " - \"" +
                              core::rtrim(core::cut(line_, 32)) +
                              "\": a blank between the minus and the year, read as " + std::to_string(v) +
                              "; check it");
        } else {
            k.length = v;
            k.length_at = key_at_;
        }
    } else if (key == "UNIT") {
        // The unit by its size; one not understood is read as 1/1000 mm, said.
        k.units.add(value, key_at_);
    } else if (key == "DATAFORMAT") {
        k.chrono = core::upper(value).find("CHRONO") != std::string::npos;
    }
}

// A key line split in two by a CR inside it (ended by a lone CR in a file whose lines end
// otherwise, JoiningLines), with no blank at the split: a key the readers take whose value goes
// on on a line that is no key, "HEADER:" or "DATA:" line ("KeyCode=AB" and "C001", "Unit=1/10"
// and "0 mm", "DateBegin=18" and "77"), or the start of a key's name whose line after holds the
// rest of the key ("DateB" and "egin=1877"). Joined into `line_`, said, where
// the two read as one (joined_reads); else the line after is held to be read next. A unit the
// two would make that is understood but no usual one, or a unit key whose name is split, is not
// joined but said: a damaged unit often still reads as one.
void HeidelFile::split_key() {
    std::string key, value;
    const bool keyed = heidel_key(line_, key, value);
    const auto known = [](const std::string& up) {
        return std::any_of(std::begin(kKeyNames), std::end(kKeyNames),
                           [&up](std::string_view k) { return core::upper(k) == up; });
    };
    if (keyed ? !(key == "KEYCODE" || key == "DATEBEGIN" || key == "DATEEND" || key == "LENGTH" ||
                  key == "UNIT")
              : line_.empty() ||
                    !std::any_of(std::begin(kKeyNames), std::end(kKeyNames), [&](std::string_view k) {
                        return core::upper(k).starts_with(core::upper(line_));
                    }))
        return;
    const auto blank_at = [](char c) { return c == ' ' || c == '\t'; };
    if (blank_at(line_.back()))
        return;
    const std::string first = "\"" + core::rtrim(core::cut(line_, 32)) + "\"";
    const auto goes_on = [&](std::string_view next) {
        return !blank_at(next.front()) && (next.find('=') != std::string_view::npos) != keyed &&
               !starts_upper(next, "HEADER:") && !starts_upper(next, "DATA:");
    };
    const auto whole = [&](std::string_view joined, std::size_t part) {
        std::string whole_key, whole_value;
        if (!heidel_key(std::string(joined), whole_key, whole_value) || !known(whole_key))
            return false;
        // A date key's name split is joined whatever its value: the key then says what does not read.
        if (joined_reads(whole_key, whole_value, std::string(joined.substr(part))) ||
            (!keyed && whole_key != "UNIT"))
            return true;
        if (whole_key == "UNIT" && (!keyed || heidel_unit(whole_value).note.empty())) {
            said_to_ = key_at_ + 1; // the line after is said here
            problems_.say(file_ + " line " + std::to_string(key_at_) + " - " + first + ": line " +
                          std::to_string(key_at_ + 1) +
                          " may go on with it (a line split in two: a CR inside it?), but together they "
                          "make Unit=" +
                          core::trim(whole_value) + ", no usual unit: read as two lines");
        }
        return false;
    };
    if (lines_.join(line_, goes_on, whole))
        problems_.say(split_line_note(file_, key_at_, first));
}

// Key lines up to the "DATA:" line (at most 200); the next "HEADER:" after a key ends a block
// without data. Lines run together are read apart, a key one character off is said.
// Header lines without a key said, and the keys a line after them would have gone on with
// settled, when the keys end.
KeysEnd HeidelFile::read_keys(Keys& k, std::string& bad) {
    KeyLines r;
    r.headed = heidel_header(line_);
    key_at_ = lines_.line_number();
    KeysEnd end = KeysEnd::no_data;
    for (int hl = 1; hl <= 200; ++hl) {
        if (heidel_header(line_) && r.keys && !header_after_keys(r))
            break;
        if (starts_upper(line_, "DATA:")) {
            end = KeysEnd::data;
            break;
        }
        key_line(k, bad, r);
        if (!next_key_line(k, r)) {
            end = KeysEnd::eof;
            break;
        }
    }
    say_bare(r);
    settle_rests(k);
    return end;
}

// A "HEADER:" line after key lines where a block's HEADER: line was due (after the values of the
// block before): those lines belong to its block, as a line swapped with it leaves them, said
// (true); else the HEADER: line begins the next block (false).
bool HeidelFile::header_after_keys(KeyLines& r) {
    if (r.headed || r.loose_from == 0)
        return false;
    r.headed = true;
    const std::string at = std::to_string(key_at_);
    problems_.say(file_ +
                  (r.loose_from == r.loose_to
                       ? " line " + std::to_string(r.loose_from) + " - \"" + r.loose_first +
                             "\": a key line before its block's HEADER: line " + at
                       : " lines " + std::to_string(r.loose_from) + "-" + std::to_string(r.loose_to) +
                             ": key lines before their block's HEADER: line " + at) +
                  ", read with that block");
    return true;
}

// The key line at hand: read apart from a line run on into it, or with the line after it where a
// CR split it; its key taken; a key one character off said.
void HeidelFile::key_line(Keys& k, std::string& bad, KeyLines& r) {
    const std::size_t second = joined_key(line_, file_, key_at_, problems_);
    if (second > 0) {
        r.joined = line_.substr(second);
        line_.resize(second);
    } else if (!r.part) {
        split_key(); // a whole line of the file, that may go on on the next
    }
    r.part = false;
    std::string key, value;
    const bool keyed = heidel_key(line_, key, value);
    const std::string_view near = near_key(line_);
    if (!keyed && near.empty() && r.headed && !blank(line_) && !heidel_header(line_) && key_at_ > said_to_) {
        bare_line(k, r);
        return;
    }
    if (!keyed || !r.headed || !key_rest(k, r, key))
        say_bare(r);
    r.key_at = 0;
    if (keyed) {
        r.key_at = key_at_;
        r.key = key;
        r.value = value;
        r.key_text = line_;
        r.keys = true;
        if (!r.headed) {
            if (r.loose_from == 0) {
                r.loose_from = key_at_;
                r.loose_first = core::rtrim(core::cut(line_, 32));
            }
            r.loose_to = key_at_;
        }
        take_key(k, key, value, bad);
    }
    if (!near.empty())
        problems_.say(file_ + " line " + std::to_string(key_at_) + " - \"" +
                      core::rtrim(core::cut(line_, 32)) + "\": no key the readers know, passed over: is it " +
                      std::string(near) + "=?");
}

// A header line of the block that holds no key ("00 mm", "Remark"): where it goes on with the
// key line just before it into a value that key reads otherwise ("Unit=1/10" and "00 mm" make
// Unit=1/1000 mm), kept to be settled when the keys end; else it joins the run of such lines,
// said when the run ends.
void HeidelFile::bare_line(Keys& k, KeyLines& r) {
    const bool after_key = r.key_at > 0 && r.key_at == key_at_ - 1;
    if (after_key && !r.key_text.empty() && r.key_text.back() != ' ' && r.key_text.back() != '\t' &&
        line_.front() != ' ' && line_.front() != '\t') {
        const std::string joined = r.value + core::rtrim(line_);
        if (value_reads(r.key, r.value) && joined_reads(r.key, joined, line_) &&
            !same_reading(r.key, r.value, joined)) {
            k.rests.push_back({r.key, r.value, joined, core::rtrim(core::cut(r.key_text, 32)),
                               core::rtrim(core::cut(line_, 32)), r.key_at});
            r.key_at = 0;
            return;
        }
    }
    r.key_at = 0;
    if (r.bare_from == 0) {
        r.bare_from = key_at_;
        r.bare_first = core::rtrim(core::cut(line_, 32));
    }
    r.bare_to = key_at_;
    r.bare_last = line_;
}

// Whether the key line at hand, of key `key`, is the rest of a key the reading takes whose name
// begins on the line before, the last of a run without a key ("DateE" and "nd=2011"): said
// with both lines, kept in the block's keys (the refusal of a block without dates names it),
// and that line taken out of the run.
bool HeidelFile::key_rest(Keys& k, KeyLines& r, const std::string& key) {
    if (r.bare_to == 0 || r.bare_to != key_at_ - 1)
        return false;
    const std::string head = core::upper(core::trim(r.bare_last));
    const auto whole = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                    [&](std::string_view n) { return core::upper(n) == head + key; });
    if (head.empty() || head.find_first_of(" \t") != std::string::npos || whole == std::end(kKeyNames))
        return false;
    const std::string lines = std::to_string(r.bare_to) + "-" + std::to_string(key_at_);
    problems_.say(file_ + " line " + std::to_string(r.bare_to) + " - \"" +
                  core::rtrim(core::cut(r.bare_last, 32)) + "\": line " + std::to_string(key_at_) + " \"" +
                  core::rtrim(core::cut(line_, 32)) + "\" would go on with it as " + std::string(*whole) +
                  "=, a key split in two: not read");
    if (k.broken.empty())
        k.broken = std::string(*whole) + "= split over lines " + lines;
    if (r.bare_from == r.bare_to)
        r.bare_from = r.bare_to = 0;
    else
        --r.bare_to;
    say_bare(r);
    return true;
}

// The run of header lines without a key held, said with its lines and its first line's text.
void HeidelFile::say_bare(KeyLines& r) {
    if (r.bare_from == 0)
        return;
    problems_.say(
        file_ +
        (r.bare_from == r.bare_to
             ? " line " + std::to_string(r.bare_from) + " - \"" + r.bare_first + "\": no key, passed over"
             : " lines " + std::to_string(r.bare_from) + "-" + std::to_string(r.bare_to) + " - from \"" +
                   r.bare_first + "\": " + std::to_string(r.bare_to - r.bare_from + 1) +
                   " lines without a key, passed over"));
    r.bare_from = r.bare_to = 0;
}

// The key lines a line without a key after them would have gone on with: where the key is in
// force and the block's other keys bear only the value the two lines make (a DateEnd= that
// DateBegin= and Length= give), that value is read, said; else both readings are said, the
// key line's value read.
void HeidelFile::settle_rests(Keys& k) {
    for (const Keys::Rest& t : k.rests) {
        const std::string spelled = key_spelled(t.key);
        const std::string head = file_ + " line " + std::to_string(t.at) + " - \"" + t.text + "\": ";
        const std::string next = "line " + std::to_string(t.at + 1) + " \"" + t.next + "\"";
        if (block_bears(k, t)) {
            problems_.say(head + "read with " + next + " as " + spelled + core::trim(t.joined) +
                          ", as the block's other dates and count give it");
            continue;
        }
        problems_.say(head + spelled + core::trim(t.value) + " read; with " + next + " it would make " +
                      spelled + core::trim(t.joined));
    }
}

// The next key line: the second of two run together, the line read ahead, or the file's next;
// false at the end of the file. Blank lines (or lines without keys) after the last block end the
// file quietly; a block the end of the file cuts among its keys is said, and a read error.
bool HeidelFile::next_key_line(const Keys& k, KeyLines& r) {
    if (!r.joined.empty()) {
        line_ = std::move(r.joined);
        r.joined.clear();
        r.part = true;
        return true;
    }
    const bool more = next(line_);
    key_at_ = lines_.line_number();
    if (more)
        return true;
    if (status_ != -1) {
        problems_.io(rules_.labels.keys, file_, status_);
    } else if (r.keys) {
        problems_.repeat("Heidelberg block not read ", k.name.empty() ? unnamed_name(file_, block_) : k.name,
                         " - no DATA line, length or dates");
        problems_.not_read(1);
    }
    return false;
}

} // namespace heidel
} // namespace rawfmt
