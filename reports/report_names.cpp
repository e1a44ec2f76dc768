/*
 * Empties the shared series store and handles report output files: a name check that refuses to
 * write over an input, and writers that note a file only once its write met no failure.
 */
#include "reports/report_names.h"

#include <algorithm>

#include "core/text.h"
#include "series/raw_format.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"

namespace rfigs {

void empty_store() {
    detdata::nc = 0;
    detdata::ad(1) = 1;
}

int dot_in(std::string_view s, int from, int to) {
    const std::string t = core::rtrim(s);
    const int n = static_cast<int>(t.size());
    // The range is clamped to the trimmed length and to 1: "ab.raw" with 1 to 60 is scanned from 6
    // down and gives 3.
    for (int p = std::min(to, n); p >= std::max(from, 1); --p)
        if (t[static_cast<std::size_t>(p - 1)] == '.')
            return p;
    return 0;
}

bool refuse_same(std::string_view out, std::string_view in) {
    // Trailing blanks do not count, but case does.
    if (core::rtrim(out) != core::rtrim(in))
        return false;
    std::string m = core::rtrim(out);
    m += " - same as its input, not written";
    stand::out_err(m);
    return true;
}

void write_noted(const std::string& file, void (*write)(const std::string&)) {
    // Cleared first, as a value left by an earlier failure would keep this file from being noted.
    detdata::ios = 0;
    write(file);
    if (detdata::ios == 0)
        stand::note_saved(file);
}

void write_raw_pith_noted(const std::string& raw, const std::string& pith) {
    detdata::ios = 0;
    {
        // The raw file and its pith file are put in place together, or neither.
        rawfmt::Together set;
        stand::write_raw(raw, detdata::x);
        if (!set.failed())
            stand::write_pith(pith);
        // The pair has one outcome: on failure neither name is noted.
        if (!set.close())
            return;
    }
    stand::note_saved(raw);
    stand::note_saved(pith);
}

} // namespace rfigs
