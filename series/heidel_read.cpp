#include "series/heidel_read.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

namespace rawfmt {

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
