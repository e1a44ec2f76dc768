// The deterministic sweep of tries and its table of verdicts, kept in the tree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testing/fixtures.h"
#include "testing/fuzz/damage_check.h"

namespace fuzzcheck {

using fixtures::fmt;

namespace {

const char* const kLine = "%-11s %-14s %5s  %-13s  %-20s %5s  %s";

std::string verdict_line(const Try& t, const Outcome& o) {
    std::string known;
    for (const Silent* k : covering(t, o.hit))
        known += std::string(known.empty() ? "" : "+") + k->key;
    return fmt(kLine, written_name(t.layout), damage_name(t.damage), std::to_string(t.seed).c_str(),
               verdict_name(o.verdict), o.place.c_str(), std::to_string(o.line).c_str(),
               known.empty() ? "-" : known.c_str());
}

// A table's lines of tries by their try (layout, damage, seed: the line's first 32 characters);
// heading and comment lines aside.
std::vector<std::pair<std::string, std::string>> by_try(const std::string& table) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t b = 0;
    while (b < table.size()) {
        std::size_t e = table.find('\n', b);
        if (e == std::string::npos)
            e = table.size();
        std::string line = table.substr(b, e - b);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#' && !line.starts_with("layout "))
            out.emplace_back(line.substr(0, 32), line);
        b = e + 1;
    }
    return out;
}

} // namespace

const std::vector<Pinned>& pinned_tries() {
    static const std::vector<Pinned> pinned{
        // A one-value first line whose year runs on from its name (the padding blank lost): said
        // as a damaged data line, not lost.
        {{Written::tucson, Damage::deleted, 791}, "Tucson: a year run on from the name"},
        {{Written::tucson, Damage::deleted, 817}, "Tucson: a year run on from the name"},
        // A compact header's name touching "=I" (the blank before it lost or turned): said.
        {{Written::compact, Damage::inserted, 264}, "compact: a name touching \"=I\""},
        {{Written::compact, Damage::doubled, 260}, "compact: a name touching \"=I\""},
        {{Written::compact, Damage::letter, 132}, "compact: a name touching \"=I\""},
        // A compact header's minus and digit touching the format after a name without its blank
        // ("AB164-2"): the exponent, said.
        {{Written::compact, Damage::deleted, 295}, "compact: an exponent touching the name"},
        {{Written::compact, Damage::letter, 125}, "compact: an exponent touching the name"},
        // A compact exponent's digit swapped with the format's "(" ("-(216F5.0)" for
        // "-2(16F5.0)"), over one line and over several: the digit read back from the count, said.
        {{Written::compact, Damage::transposed, 121}, "compact: an exponent's digit moved into the count"},
        {{Written::compact, Damage::transposed, 470}, "compact: an exponent's digit moved into the count"},
        // A compact header's minus set apart from its first year by a blank ("33=N- 1940=I"):
        // said with the year read, not read as a year BC in silence.
        {{Written::compact, Damage::inserted, 3097}, "compact: a minus apart from its first year"},
        {{Written::compact, Damage::inserted, 4695}, "compact: a minus apart from its first year"},
        // A chronology value's digit swapped with the blank beside it, its pair's value left blank
        // and its depth a digit longer ("   9 39" as "    939"): said.
        {{Written::chronology, Damage::transposed, 2048}, "chronology: a value left blank beside its depth"},
        // A chronology's decade line split by a CR in its site or year: joined, said.
        {{Written::chronology, Damage::cr, 2229}, "chronology: a decade line split by a CR"},
        {{Written::chronology, Damage::cr, 3926}, "chronology: a decade line split by a CR"},
    };
    return pinned;
}

Sweep sweep(int tries) {
    Sweep out;
    out.rates = fmt("%-11s %-14s %6s %8s %6s %8s %8s %6s %6s %7s %8s %7s %9s\n", "layout", "damage", "tries",
                    "as read", "said", "no year", "refused", "wrong", "lost", "unseen", "silent %", "said %",
                    "refused %");
    out.verdicts = fmt(kLine, "layout", "damage", "seed", "verdict", "place", "line", "known") + "\n";
    const std::vector<Silent>& known = known_silent();
    std::vector<int> met(known.size(), 0); // tries each known silent class passed
    // One try run: its verdict line kept, a silent one counted for its known class or kept as a
    // fault.
    const auto judge = [&](const Try& t) {
        const Outcome o = run_try(t);
        out.verdicts += verdict_line(t, o) + "\n";
        if (o.verdict != Verdict::wrong && o.verdict != Verdict::lost)
            return o.verdict;
        if (const Silent* k = known_class(t, o); k != nullptr)
            ++met[static_cast<std::size_t>(k - known.data())];
        else
            out.faults.push_back(
                fmt("%s, %s, seed %u: ", written_name(t.layout), damage_name(t.damage), t.seed) +
                (o.verdict == Verdict::wrong ? "read wrong" : "lost") + ", damage in the " + o.place +
                fmt(" on line %d", o.line) +
                (o.hit.field > 0 ? fmt(", field %d of %d", o.hit.field, o.hit.fields) : "") + " (\"" +
                o.hit.before + "\" -> \"" + o.hit.after + "\"): " + o.detail);
        return o.verdict;
    };
    for (int l = 0; l < kWrittenCount; ++l)
        for (int d = 0; d < kDamageCount; ++d) {
            int count[7] = {0, 0, 0, 0, 0, 0, 0}; // by verdict
            for (int i = 1; i <= tries; ++i)
                ++count[static_cast<int>(judge(
                    Try{static_cast<Written>(l), static_cast<Damage>(d), static_cast<std::uint32_t>(i)}))];
            const auto rate = [&](int n) { return 100.0 * n / std::max(tries, 1); };
            const auto n = [&](Verdict v) { return count[static_cast<int>(v)]; };
            out.rates += fmt("%-11s %-14s %6d %8d %6d %8d %8d %6d %6d %7d %7.1f%% %6.1f%% %8.1f%%\n",
                             written_name(static_cast<Written>(l)), damage_name(static_cast<Damage>(d)),
                             tries, n(Verdict::as_written), n(Verdict::said), n(Verdict::said_no_year),
                             n(Verdict::refused), n(Verdict::wrong), n(Verdict::lost), n(Verdict::invisible),
                             rate(n(Verdict::wrong) + n(Verdict::lost)),
                             rate(n(Verdict::said) + n(Verdict::said_no_year)), rate(n(Verdict::refused)));
        }
    for (const Pinned& p : pinned_tries())
        if (p.t.seed > static_cast<std::uint32_t>(tries))
            judge(p.t);
    // The known silent classes with the tries each passed: those at 0 are no longer met.
    out.rates += "known silent classes (tries passed):\n";
    for (std::size_t k = 0; k < known.size(); ++k) {
        std::string damages;
        for (int d = 0; d < kDamageCount; ++d)
            if ((known[k].damages & damage_bit(static_cast<Damage>(d))) != 0)
                damages += std::string(damages.empty() ? "" : "/") + damage_name(static_cast<Damage>(d));
        out.rates += fmt("%5d  %s (%s, %s, %s): ", met[k], known[k].key, written_name(known[k].layout),
                         damages.c_str(), known[k].verdict == Verdict::wrong ? "read wrong" : "lost") +
                     known[k].pattern + "\n";
    }
    return out;
}

std::vector<std::string> moved(const std::string& kept, const std::string& now) {
    const auto was = by_try(kept), is = by_try(now);
    std::map<std::string, std::string> old(was.begin(), was.end());
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& [key, line] : is) {
        seen.insert(key);
        const auto it = old.find(key);
        if (it == old.end()) {
            out.push_back("new: " + line);
        } else if (it->second != line) {
            out.push_back("was: " + it->second);
            out.push_back("now: " + line);
        }
    }
    for (const auto& [key, line] : was)
        if (!seen.contains(key))
            out.push_back("gone: " + line);
    return out;
}

} // namespace fuzzcheck
