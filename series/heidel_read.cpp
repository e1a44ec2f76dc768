#include "series/heidel_read.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"
#include "core/text.h"

namespace rawfmt {

bool heidel_key(const std::string& line, std::string& key, std::string& value) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = core::upper(core::trim(line.substr(0, eq)));
    value = core::rtrim(line.substr(eq + 1));
    return true;
}

namespace {

// A decimal number "12", "0.01" or "0,01" as numerator / 10^k (exact for the short numbers of a
// unit); false for anything else.
bool unit_number(std::string_view t, double& num, double& den) {
    num = 0.0;
    den = 1.0;
    bool digits = false, point = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            digits = true;
            num = 10.0 * num + (c - '0');
            if (point)
                den *= 10.0;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits && num <= 1e15 && den <= 1e15;
}

// Micrometres: "um", "micron(s)", "micrometre(s)", "micrometer(s)", with the micro sign in
// Latin-1 or UTF-8 ("\xb5m", "\xc2\xb5m", "\xce\xbcm").
bool micrometres(std::string_view w) {
    return w == "um" || w == "micron" || w == "microns" || w == "micrometre" || w == "micrometres" ||
           w == "micrometer" || w == "micrometers" || w == "\xb5m" || w == "\xc2\xb5m" || w == "\xce\xbcm";
}

} // namespace

HeidelUnit heidel_unit(std::string_view value) {
    // Blanks are no part of the unit: "1/100 mm", " 1/100 mm" and "1/100mm" are one. The unit is
    // a number ("0.01", "1/100", none for 1) followed by "mm" or a micrometre word (none for mm).
    std::string u = squeeze(value);
    for (char& c : u)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t w = u.find_first_not_of("0123456789.,/");
    const std::string_view number = std::string_view(u).substr(0, std::min(w, u.size()));
    const std::string_view word = w == std::string::npos ? std::string_view() : std::string_view(u).substr(w);
    double mm = 0.0; // millimetres per file unit
    if (word.empty() || word == "mm")
        mm = 1.0;
    else if (micrometres(word))
        mm = 0.001;
    // Numerator and denominator of the number, both as decimal fractions.
    double a = 1.0, ad = 1.0, b = 1.0, bd = 1.0;
    const std::size_t slash = number.find('/');
    bool ok = mm > 0.0 && !(number.empty() && word.empty());
    if (ok && !number.empty()) {
        ok = unit_number(number.substr(0, slash), a, ad);
        if (ok && slash != std::string_view::npos)
            ok = unit_number(number.substr(slash + 1), b, bd);
    }
    // Values are divided by the file units per millimetre: (b / bd) / (a / ad) / mm, kept exact
    // for whole divisors such as 100 or 1000.
    const double divisor = ok && a > 0.0 && b > 0.0 ? (b * ad) / (a * bd) / mm : 0.0;
    if (!(divisor >= 1e-3 && divisor <= 1e6)) // a unit from 1 nm to 1 m
        return {1000.0, "Unit=" + core::trim(std::string(value)) + " not known"};
    const double whole = std::round(divisor);
    return {std::fabs(divisor - whole) <= 1e-9 * divisor ? whole : divisor, ""};
}

std::string unit_text(double divisor) {
    if (divisor == 1.0)
        return "mm";
    if (divisor == std::round(divisor))
        return "1/" + core::fmt_i(static_cast<long long>(divisor), 1) + " mm";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6g mm", 1.0 / divisor);
    return buf;
}

void UnitKeys::add(std::string_view value, int line) {
    const HeidelUnit u = heidel_unit(value);
    const std::string text = core::trim(std::string(value));
    if (given && u.divisor != unit.divisor && clash.empty())
        clash = "Unit=" + first + " and Unit=" + text + " (line " + std::to_string(line) + ") disagree";
    if (!given)
        first = text;
    given = true;
    unit = u;
}

std::string UnitKeys::said(std::string_view file, std::string_view name) const {
    if (clash.empty())
        return {};
    return std::string(file) + " - " + std::string(name) + ": " + clash + ", values read in " +
           unit_text(unit.divisor);
}

bool starts_upper(std::string_view line, std::string_view what) {
    return core::upper(core::sub(line, 1, static_cast<int>(what.size()))) == what;
}

bool single_values(const std::string& data_line, bool chrono) {
    if (chrono)
        return false;
    const std::string kind =
        core::upper(core::trim(data_line.substr(std::min<std::size_t>(5, data_line.size()))));
    return kind.empty() || kind == "TREE" || kind == "SINGLE";
}

namespace {
// Whether a 6-column field is blank or holds one number right-aligned.
bool blank_or_right_aligned(std::string_view f) {
    const std::size_t b = f.find_first_not_of(' ');
    return b == std::string_view::npos || f.find(' ', b) == std::string_view::npos;
}
} // namespace

HeidelLine heidel_values(const std::string& raw, std::vector<std::string>& out) {
    out.clear();
    const std::string line = core::rtrim(raw);
    // Fixed fields: every field blank or ending in its last column, one of them a whole number.
    // A field with a blank inside (a stray blank) is then one damaged value, not two.
    bool fixed = !line.empty() && line.size() % 6 == 0 && line.find('\t') == std::string::npos, whole = false;
    for (std::size_t c = 0; fixed && c < line.size(); c += 6) {
        const std::string_view f = std::string_view(line).substr(c, 6);
        fixed = blank(f) || f.back() != ' ';
        whole = whole || (!blank(f) && blank_or_right_aligned(f));
    }
    fixed = fixed && whole;
    if (fixed) {
        for (std::size_t c = 0; c < line.size(); c += 6)
            out.push_back(core::trim(line.substr(c, 6)));
        return HeidelLine::fixed;
    }
    std::size_t c = 0;
    bool gridded = false; // the first number after blanks, ending on the 6-column grid
    while (true) {
        const std::size_t b = line.find_first_not_of(" \t", c);
        if (b == std::string::npos)
            break;
        const std::size_t e = line.find_first_of(" \t", b);
        out.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (c == 0)
            gridded = b > 0 && line[0] == ' ' && (e == std::string::npos ? line.size() : e) % 6 == 0;
        c = e;
        if (e == std::string::npos)
            break;
    }
    return gridded ? HeidelLine::off : HeidelLine::free;
}

void heidel_data(TextFile& in, std::string& line, long count, HeidelData& d) {
    d = HeidelData{};
    std::vector<std::string> fields;
    long before = 0;   // values read before the last line
    bool grid = false; // a line of the block read as 6-column fields
    int free_line = 0; // the first blank-separated line, and the ring of its first value
    long free_at = 0;
    while (static_cast<long>(d.values.size()) < count) {
        before = static_cast<long>(d.values.size());
        if (!read_line(in, line, d.status))
            return;
        if (starts_upper(line, "HEADER:")) {
            d.header = true;
            return;
        }
        // A line off the grid, or blank-separated among 6-column lines, has its values shifted.
        const HeidelLine kind = heidel_values(line, fields);
        if (kind == HeidelLine::fixed)
            grid = true;
        else if (d.off_line == 0 && (kind == HeidelLine::off || grid)) {
            d.off_line = in.line_number();
            d.off_at = before + 1;
        } else if (kind == HeidelLine::free && free_line == 0) {
            free_line = in.line_number();
            free_at = before + 1;
        }
        if (grid && d.off_line == 0 && free_line > 0) {
            d.off_line = free_line;
            d.off_at = free_at;
        }
        for (const std::string& t : fields) {
            if (static_cast<long>(d.values.size()) == count)
                break;
            const long j = static_cast<long>(d.values.size()) + 1;
            double v = 0.0;
            const Field f = real_text(t, 0, v);
            if (f == kBlank && d.blank_at == 0)
                d.blank_at = j;
            if (f == kBad || !std::isfinite(v)) {
                if (d.bad_at == 0) {
                    d.bad_at = j;
                    d.bad_line = in.line_number();
                }
                v = 0.0;
            }
            d.values.push_back(v);
        }
    }
    if (d.header || static_cast<long>(d.values.size()) < count)
        return;
    // Past the count: the rest of the last line, then the lines of values up to one that is
    // none; the zeros that fill up the last line are no values.
    // A field past the count that is no number cannot be given its year: the values past the
    // count are then not taken (the reader says how many it did not read, that field one).
    std::size_t kept = 0; // values up to the last field that is no number: none of them padding
    const auto take = [&d, &kept](const std::string& t) {
        double v = 0.0;
        const Field f = real_text(t, 0, v);
        if (f == kBlank)
            return;
        const bool number = f == kOk && std::isfinite(v);
        d.more.push_back(number ? v : 0.0);
        if (!number) {
            d.more_broken = true;
            kept = d.more.size();
        }
    };
    const std::size_t used = count > 0 ? static_cast<std::size_t>(count - before) : 0;
    for (std::size_t k = used; count > 0 && k < fields.size(); ++k)
        take(fields[k]);
    while (true) {
        if (!read_line(in, line, d.status))
            break;
        if (blank(line))
            continue;
        // A line of values: no key or block line, one of its fields a number and each holding a
        // digit (a damaged number such as "1x7" is one of its values).
        heidel_values(line, fields);
        bool numbers = line.find('=') == std::string::npos && !starts_upper(line, "HEADER:") &&
                       !starts_upper(line, "DATA:");
        bool any = false;
        for (const std::string& t : fields) {
            double v = 0.0;
            numbers = numbers && has_digit(t);
            any = any || real_text(t, 0, v) == kOk;
        }
        numbers = numbers && any;
        if (!numbers) {
            d.ahead = true;
            break;
        }
        for (const std::string& t : fields)
            take(t);
    }
    while (d.more.size() > kept && d.more.back() == 0.0)
        d.more.pop_back();
}

namespace {

bool heidel_header(std::string_view l) { return starts_upper(l, "HEADER:"); }

// "<file> - <what>; from line <at> on, <n> more series (<m> lines) not read".
void heidel_cut(Problems& problems, const std::string& file, const std::string& what, int at,
                const Rest& rest) {
    problems.explained = true;
    problems.say(file + " - " + what + "; from line " + std::to_string(at) + " on, " + rest_text(rest));
}

// The keys of one block as read.
struct Keys {
    std::string name;
    std::optional<long long> begin, end, length;
    int begin_at = 0, end_at = 0, length_at = 0; // their lines
    UnitKeys units;                              // the "Unit=" lines, the last in force
    bool chrono = false;
    // The first year: DateBegin=, else DateEnd= less the count.
    long long first() const { return begin ? *begin : end && length ? *end - *length + 1 : kKeyUnset; }
};

} // namespace

bool parse_heidel(TextFile& in, const std::string& file, const HeidelRules& rules, const StoreRoom& room,
                  Problems& problems, Parsed& out) {
    const HeidelLabels& lab = rules.labels;
    bool told = false;
    int status = 0;
    auto next = [&](std::string& l) {
        const bool ok = read_line(in, l, status);
        if (!ok && status != -1)
            out.read_error = status;
        return ok;
    };
    std::string line;
    if (!next(line)) {
        problems.io(lab.first, file, status);
        return told;
    }
    long used = 0; // rings taken
    int block = 0;
    Unnamed unnamed;
    HeidelData vals;
    int by_mean[2] = {0, 0}; // blocks without a "Unit=" line read in 1/100 mm, in 1/1000 mm (by_mean)
    while (true) {
        // Key lines up to the "DATA:" line (at most 200); the next "HEADER:" after a key ends a
        // block without data.
        ++block;
        const int block_at = in.line_number();
        Keys k;
        std::string key, value, bad;
        bool data = false, keys = false, eof = false;
        for (int hl = 1; hl <= 200; ++hl) {
            if (heidel_header(line) && keys)
                break;
            if (starts_upper(line, "DATA:")) {
                data = true;
                break;
            }
            if (heidel_key(line, key, value)) {
                keys = true;
                int v = 0;
                if (key == "KEYCODE") {
                    k.name = core::trim(value);
                } else if (key == "DATEBEGIN" || key == "DATEEND" || key == "LENGTH") {
                    const bool length = key == "LENGTH";
                    if (int_text(value, v) != kOk || !year_ok(v) || (length && v < 0)) {
                        if (bad.empty())
                            bad = "line " + std::to_string(in.line_number()) + " " +
                                  core::rtrim(core::cut(line, 32)) +
                                  (length ? " is no count of rings"
                                          : " is no year within +-" + std::to_string(kYearLimit));
                    } else if (key == "DATEBEGIN") {
                        k.begin = v;
                        k.begin_at = in.line_number();
                    } else if (key == "DATEEND") {
                        k.end = v;
                        k.end_at = in.line_number();
                    } else {
                        k.length = v;
                        k.length_at = in.line_number();
                    }
                } else if (key == "UNIT") {
                    // The unit by its size; one not understood is read as 1/1000 mm, said.
                    k.units.add(value, in.line_number());
                } else if (key == "DATAFORMAT") {
                    k.chrono = core::upper(value).find("CHRONO") != std::string::npos;
                }
            }
            if (!next(line)) {
                // Blank lines (or lines without keys) after the last block end the file quietly;
                // a block the end of the file cuts among its keys is said.
                if (status != -1)
                    problems.io(lab.keys, file, status);
                else if (keys)
                    problems.repeat("Heidelberg block not read ",
                                    k.name.empty() ? unnamed_name(file, block) : k.name,
                                    " - no DATA line, length or dates");
                eof = true;
                break;
            }
        }
        if (eof)
            break;
        const std::string shown = k.name.empty() ? unnamed_name(file, block) : k.name;
        const long long first = k.first();
        const bool dated = k.length && first != kKeyUnset;
        const bool placed = !dated || years_ok(first, *k.length);
        const bool single = data && single_values(line, k.chrono);
        bool pass = false;
        if (!bad.empty()) {
            // A key that does not read: said with its file and line, the block passed over.
            problems.say(file + " " + bad + ": block " + shown + " not read");
            pass = true;
        } else if (!single || !dated || !placed) {
            // Not a block of one value per ring, or not placeable in years: said once for this
            // state of the file, with the reason.
            if (!rules.notes_told)
                problems.repeat("Heidelberg block not read ", shown,
                                data && !single ? " - mean curves: only single series are read"
                                : !placed       ? " - years beyond +-" + std::to_string(kYearLimit)
                                                : " - no DATA line, length or dates");
            told = true;
            pass = true;
        }
        if (pass) {
            // Up to the next block; a file that ends here still gets its closing notes below.
            bool more = true;
            while (more && !heidel_header(line)) {
                more = next(line);
                if (!more && status != -1)
                    problems.io(lab.after, file, status);
            }
            if (more)
                continue;
            break;
        }
        // The store's room: a series that does not fit ends the reading, the series before it kept.
        const long count = static_cast<long>(*k.length);
        if (static_cast<int>(out.series.size()) >= room.series || count > room.rings - used) {
            const bool rings = static_cast<int>(out.series.size()) < room.series;
            if (rings && room.rings_full)
                room.rings_full(shown);
            const int head_lines = in.line_number() - block_at + 1;
            Rest rest = rest_of_file(in, "", heidel_header);
            ++rest.series;
            rest.lines += head_lines;
            const std::string what = rings ? core::rtrim(shown) + " not read: " + std::to_string(count) +
                                                 (count == 1 ? " ring" : " rings") + ", room for " +
                                                 std::to_string(std::max(room.rings - used, 0L))
                                           : room.series_full;
            heidel_cut(problems, file, what, block_at, rest);
            out.full = true;
            break;
        }
        // Values, value by value, until the count is reached; values past it are read where the
        // dates of the keys agree, said.
        heidel_data(in, line, count, vals);
        std::vector<double> v = vals.values;
        long n = static_cast<long>(v.size());
        long long from = first;
        const CountFit fit =
            fit_count("Length=" + std::to_string(count), count, static_cast<long>(vals.more.size()), first,
                      k.begin, k.end, room.rings - used, vals.more_broken);
        const bool off = vals.off_line > 0 && vals.off_at <= count; // values of the count shifted
        if (!fit.note.empty() && vals.bad_at == 0 && vals.blank_at == 0 && !off && n == count) {
            v.insert(v.end(), vals.more.begin(), vals.more.begin() + (fit.count - count));
            problems.say(fit.said(file, k.length_at, shown));
            n = fit.count;
            from = fit.first;
        }
        status = vals.status;
        const bool cut_short = n < count;
        if (cut_short && !vals.header && status != -1) {
            out.read_error = status;
            problems.io(lab.values, file + " " + shown, status);
            break;
        }
        // File units per mm: the block's "Unit=" line, else by the program's rule.
        const bool by_mean_rule = rules.no_unit == NoUnit::by_mean;
        bool thousandths = false;
        double unit = k.units.given ? k.units.unit.divisor : 0.0;
        if (unit == 0.0) {
            double sum = 0.0;
            for (double x : v)
                sum += x;
            thousandths = by_mean_rule && n > 0 && sum / static_cast<double>(n) > 300.0;
            unit = thousandths ? 1000.0 : 100.0;
        }
        // A value too large to hold in mm (a large unit such as 1000 mm) is no number.
        long huge_at = 0, j = 0;
        for (const double x : v) {
            if (++j > n)
                break;
            if (!std::isfinite(x / unit)) {
                huge_at = j;
                break;
            }
        }
        bool ok = false;
        if (count == 0)
            problems.refuse(shown, "no rings");
        else if (off)
            problems.refuse(shown, "line " + std::to_string(vals.off_line) +
                                       ", values off their 6-column fields from " +
                                       std::to_string(from + vals.off_at - 1));
        else if (cut_short)
            problems.refuse(shown, values_short(n, count, in.line_number(), vals.header));
        else if (vals.bad_at > 0)
            problems.refuse(shown, "no number in " + std::to_string(from + vals.bad_at - 1) + " (line " +
                                       std::to_string(vals.bad_line) + ")");
        else if (vals.blank_at > 0)
            problems.refuse(shown, "blank value in " + std::to_string(from + vals.blank_at - 1));
        else if (huge_at > 0)
            problems.refuse(shown, "value out of range in " + std::to_string(from + huge_at - 1));
        else
            ok = true;
        if (ok) {
            // A DateEnd= that disagrees with DateBegin= and the count: the years DateBegin= gives
            // are read, whatever order the keys stand in.
            if (k.begin && k.end && *k.end != from + n - 1)
                problems.say(file + " line " + std::to_string(k.end_at) + " - " + shown +
                             ": DateEnd=" + std::to_string(*k.end) + " disagrees with DateBegin=" +
                             std::to_string(*k.begin) + " and " + std::to_string(n) + " values: read as " +
                             std::to_string(from) + " to " + std::to_string(from + n - 1));
            std::string unit_said = k.units.unit.note;
            if (!k.units.given) {
                if (by_mean_rule)
                    ++by_mean[thousandths ? 1 : 0];
                else
                    unit_said = "no Unit line";
            }
            if (!unit_said.empty() && !rules.notes_told) {
                problems.repeat(file + " - " + unit_said + ", values of ", shown,
                                unit == 100.0 ? " read as 1/100 mm" : " read as 1/1000 mm");
                told = true;
            }
            if (!k.units.clash.empty() && !rules.notes_told) {
                problems.say(k.units.said(file, shown));
                told = true;
            }
            ParsedSeries s;
            s.name = shown;
            s.made = k.name.empty();
            if (s.made)
                unnamed.name(file, block);
            s.first = static_cast<int>(from);
            s.line = block_at;
            s.mm.reserve(v.size());
            for (double x : v)
                s.mm.push_back(x / unit);
            zero_small_negatives(file, s, problems);
            say_widths_no_tree_grows(file, s, problems);
            used += n;
            out.series.push_back(std::move(s));
            if (static_cast<int>(out.series.size()) >= room.series) {
                // The store is full: what the file holds after this series is said.
                if (room.last_taken)
                    room.last_taken(out.series.back().name);
                const bool held = vals.header || vals.ahead; // `line` holds the line after the values
                const int at = in.line_number() + (held ? 0 : 1);
                const Rest rest = rest_of_file(in, held ? line : "", heidel_header);
                if (rest.lines > 0 || rest.status != -1) {
                    heidel_cut(problems, file, room.series_full, at, rest);
                    out.full = true;
                }
                break;
            }
        }
        // The first line after the values that is not blank begins the next block.
        if (vals.header || vals.ahead)
            continue;
        if (status != -1) {
            out.read_error = status;
            problems.io(lab.after, file, status);
        }
        break;
    }
    if (by_mean[0] + by_mean[1] > 0) {
        // Without a "Unit=" line a series is taken in 1/1000 mm when its mean value is above 300,
        // else in 1/100 mm: a tenfold choice, said.
        std::string took;
        if (by_mean[0] > 0)
            took = std::to_string(by_mean[0]) + " read in 1/100 mm";
        if (by_mean[1] > 0)
            took += (took.empty() ? "" : ", ") + std::to_string(by_mean[1]) +
                    " in 1/1000 mm (mean value above 300)";
        problems.say(file + " - series without a \"Unit=\" line: " + took);
    }
    unnamed.report(problems, file, "block number");
    return told;
}

} // namespace rawfmt
