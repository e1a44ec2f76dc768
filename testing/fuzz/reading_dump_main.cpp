// A developer's look at what both programs read from files: `reading_dump FILE...` reads each
// file as a raw measurement file (with the pith file of its stem beside it, where there is one)
// and as a chronology file, by Kesta's and Vimo's readers, and prints every series (name, first
// year, values, flags), pith and text said. Run before and after a reader change, the two
// outputs' difference is what the change moved. `reading_dump --try LAYOUT DAMAGE SEED` (numbers,
// as the damage check counts them from 0, and its seed) prints that try's verdict and what it
// read and said around the damaged line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/fuzz/damage_check.h"
#include "testing/fuzz/reader_check.h"

namespace {

bool read_text(const std::filesystem::path& p, std::string& text) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void print(const char* who, const fuzzcheck::Reading& r) {
    std::printf("  %s kind %d took %d series %zu\n", who, r.kind, r.took ? 1 : 0, r.series.size());
    for (const auto& s : r.series) {
        std::printf("    '%s' %d n %zu:", s.name.c_str(), s.first, s.values.size());
        for (std::size_t i = 0; i < s.values.size(); ++i)
            std::printf(" %.6g/%d", s.values[i], s.flags[i]);
        std::printf("\n");
    }
    for (const auto& p : r.piths)
        std::printf("    pith %d %.6g\n", p.year, p.mm);
    for (const auto& t : r.said)
        std::printf("    said: %s\n", t.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--try") {
        const fuzzcheck::Try t{static_cast<fuzzcheck::Written>(std::atoi(argv[2])),
                               static_cast<fuzzcheck::Damage>(std::atoi(argv[3])),
                               static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10))};
        const fuzzcheck::Outcome o = fuzzcheck::run_try(t);
        const fuzzcheck::Hit& h = o.hit;
        std::printf("%s, %s, seed %u: %s, %s on line %d (field %d of %d, series lines %d-%d, left %d, "
                    "\"%s\" -> \"%s\")\n%s\n",
                    fuzzcheck::written_name(t.layout), fuzzcheck::damage_name(t.damage), t.seed,
                    fuzzcheck::verdict_name(o.verdict), o.place.c_str(), o.line, h.field, h.fields,
                    h.first_line, h.last_line, h.left ? 1 : 0, h.before.c_str(), h.after.c_str(),
                    o.detail.c_str());
        return 0;
    }
    for (int a = 1; a < argc; ++a) {
        const std::filesystem::path path = std::filesystem::absolute(argv[a]);
        std::string text;
        if (!read_text(path, text)) {
            std::printf("== %s: not readable\n", argv[a]);
            continue;
        }
        std::string pith;
        std::filesystem::path pp = path;
        pp.replace_extension(".pth");
        const bool has_pith = pp != path && std::filesystem::is_regular_file(pp) && read_text(pp, pith);
        std::printf("== %s%s\n", argv[a], has_pith ? " (with its pith file)" : "");
        const auto raw = fuzzcheck::read_both(fuzzcheck::Layout::raw, text, has_pith ? &pith : nullptr);
        std::printf(" raw\n");
        print("Kesta", raw.kesta);
        print("Vimo", raw.vimo);
        const auto chron = fuzzcheck::read_both(fuzzcheck::Layout::chron, text);
        std::printf(" chron\n");
        print("Kesta", chron.kesta);
        print("Vimo", chron.vimo);
        std::fflush(stdout);
    }
    return 0;
}
