#include "reports/report_names.h"

#include <algorithm>

#include "core/text.h"
#include "series/raw_format.h"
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
    for (int p = std::min(to, n); p >= std::max(from, 1); --p)
        if (t[static_cast<std::size_t>(p - 1)] == '.')
            return p;
    return 0;
}

bool refuse_same(std::string_view out, std::string_view in) {
    if (core::rtrim(out) != core::rtrim(in))
        return false;
    std::string m = core::rtrim(out);
    m += " - same as its input, not written";
    stand::out_err(m);
    return true;
}

void write_noted(const std::string& file, void (*write)(const std::string&)) {
    detdata::ios = 0;
    write(file);
    if (detdata::ios == 0)
        stand::note_saved(file);
}

bool write_noted(const std::vector<NotedFile>& files) {
    rawfmt::Together set;
    for (const NotedFile& f : files) {
        if (set.failed())
            break;
        detdata::ios = 0;
        f.write(f.file);
    }
    if (!set.close())
        return false;
    for (const NotedFile& f : files)
        stand::note_saved(f.file);
    return true;
}

} // namespace rfigs
