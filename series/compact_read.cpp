#include "series/compact_read.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "core/text.h"

namespace rawfmt {

namespace {

// "<file> - <what>; from line <at> on, <n> more series (<m> lines) not read".
void compact_cut(Problems& problems, const std::string& file, const std::string& what, int at,
                 const Rest& rest) {
    problems.explained = true;
    problems.say(file + " - " + what + "; from line " + std::to_string(at) + " on, " + rest_text(rest));
}

} // namespace

void parse_compact(TextFile& in, const std::string& file, const CompactRules& rules, const StoreRoom& room,
                   Problems& problems, Parsed& out) {
    const CompactLabels& lab = rules.labels;
    int status = 0;
    long used = 0; // rings taken
    std::string line;
    bool have = false; // `line` holds a header not yet read
    CompactHead h, next;
    CompactData vals;
    if (room.series <= 0)
        return;
    while (true) {
        if (!have && !read_line(in, line, status)) {
            if (status != -1) {
                out.read_error = status;
                problems.io(lab.header, file, status);
            }
            break;
        }
        have = false;
        if (blank(line))
            continue;
        Head st = compact_head(line, h);
        if (st == Head::ok && !years_ok(h.year, h.count))
            st = Head::bad; // its last year is beyond the limit
        if (st == Head::blank_name) {
            // A header without a name ends the file: what it leaves unread is said.
            const int at = in.line_number();
            const Rest rest = rest_of_file(in, "", is_compact_head);
            if (rest.lines > 0 || rest.status != -1)
                problems.say(file + " line " + std::to_string(at) +
                             ": a header without a name ends the file, " + rest_text(rest));
            break;
        }
        if (st != Head::ok) {
            // Not a header that reads: said with its line, then on to the next header line.
            problems.io(lab.header, file + " line " + std::to_string(in.line_number()), EINVAL);
            while ((have = read_line(in, line, status)) && compact_head(line, next) == Head::none) {
            }
            if (!have && status != -1)
                out.read_error = status;
            if (!have)
                break;
            continue;
        }
        const Scale sc = compact_scale(h.e, h.w, rules.no_exponent); // each series in its own header's unit
        const int head_at = in.line_number();
        const std::string name = core::rtrim(h.name);
        if (h.count == 0) {
            // A header of no rings: refused; the values after it are said, never taken as the next
            // series'.
            compact_data(in, line, h, 0, sc, vals);
            const CountFit fit = fit_count("header count 0", 0, static_cast<long>(vals.more.size()), h.year,
                                           h.year, std::nullopt, 0);
            if (!fit.note.empty())
                problems.say(fit.said(file, head_at, name));
            problems.refuse(name, "no rings");
            if (vals.status != -1 && !vals.ahead) {
                out.read_error = vals.status;
                problems.io(lab.values, file, vals.status);
            }
            have = vals.ahead;
            if (!have)
                break;
            continue;
        }
        // The store's room: a series that does not fit whole ends the reading.
        if (static_cast<int>(out.series.size()) >= room.series || h.count > room.rings - used) {
            if (room.rings_full)
                room.rings_full(name);
            compact_cut(problems, file,
                        name + " not read: " + std::to_string(h.count) + (h.count == 1 ? " ring" : " rings") +
                            ", room for " + std::to_string(std::max(room.rings - used, 0L)),
                        head_at, rest_of_file(in, line, is_compact_head));
            out.full = true;
            break;
        }
        long cnt = h.count;
        compact_data(in, line, h, cnt, sc, vals);
        std::vector<double> v = vals.values;
        // Values past the header's count are read where its first year agrees, said.
        const CountFit fit =
            fit_count("header count " + std::to_string(cnt), cnt, static_cast<long>(vals.more.size()), h.year,
                      h.year, std::nullopt, room.rings - used, vals.more_broken);
        if (!fit.note.empty() && vals.bad_at == 0 && vals.blank_at == 0 &&
            static_cast<long>(v.size()) == cnt) {
            v.insert(v.end(), vals.more.begin(), vals.more.begin() + (fit.count - cnt));
            problems.say(fit.said(file, head_at, name));
            cnt = fit.count;
        }
        have = vals.header || vals.ahead; // the next header came early, or the line after the values
        const bool short_values = static_cast<long>(v.size()) < cnt;
        if (short_values && !have && vals.status != -1) {
            out.read_error = vals.status;
            problems.io(lab.values, file + " " + name, vals.status);
            break;
        }
        if (short_values)
            problems.refuse(name, values_short(vals.filled_to, h.count, in.line_number(), have));
        else if (vals.grid_cols > 0)
            problems.refuse(name, "line " + std::to_string(vals.bad_line) + " holds " +
                                      std::to_string(vals.grid_cols) + " columns, off its grid of " +
                                      std::to_string(h.per) + " values of " + std::to_string(h.w) +
                                      " columns");
        else if (vals.bad_at > 0)
            problems.refuse(name, (vals.bad_status == ERANGE ? "value out of range in " : "no number in ") +
                                      std::to_string(h.year + vals.bad_at - 1) + " (line " +
                                      std::to_string(vals.bad_line) + ")");
        else if (vals.blank_at > 0)
            problems.refuse(name, "blank value in " + std::to_string(h.year + vals.blank_at - 1));
        else {
            // Without an exponent, fields of 3 columns are read in 0.01 mm and of 4 in 0.001 mm by
            // every program; other widths by the program's own rule, said.
            if (h.e == 0 && h.w != 3 && h.w != 4)
                problems.repeat(file + " - no unit exponent, values of ", name,
                                sc.f == 1000.0 ? " read as 1/1000 mm" : " read as 1/100 mm");
            ParsedSeries s;
            s.name = name;
            s.first = h.year;
            s.line = head_at;
            s.mm = std::move(v);
            zero_small_negatives(file, s, problems);
            say_widths_no_tree_grows(file, s, problems);
            used += cnt;
            out.series.push_back(std::move(s));
            if (static_cast<int>(out.series.size()) >= room.series) {
                if (room.last_taken)
                    room.last_taken(name);
                const int from = in.line_number() + (have ? 0 : 1);
                const Rest rest = rest_of_file(in, have ? line : "", is_compact_head);
                if (rest.lines > 0 || rest.status != -1) {
                    compact_cut(problems, file, room.series_full, from, rest);
                    out.full = true;
                }
                break;
            }
        }
        if (!have) {
            if (vals.status != -1 && !short_values) {
                out.read_error = vals.status;
                problems.io(lab.values, file, vals.status);
            }
            break;
        }
    }
}

} // namespace rawfmt
