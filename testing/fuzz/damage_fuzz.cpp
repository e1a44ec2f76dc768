// Fuzz target: a file of known values in one layout, damaged once, read by both programs; a
// value read otherwise or lost without its line named fails, but for a digit turned into another
// digit and the readers' known silent classes, each within its exact pattern.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "testing/fuzz/damage_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzzcheck;
    const Try t = try_from_bytes(data, size);
    const Outcome o = run_try(t);
    if ((o.verdict != Verdict::wrong && o.verdict != Verdict::lost) || known_class(t, o) != nullptr)
        return 0;
    std::fprintf(stderr,
                 "READER DIFFERENCE %s, %s, seed %u: damage in the %s on line %d (field %d of %d, \"%s\" -> "
                 "\"%s\"): %s\n",
                 written_name(t.layout), damage_name(t.damage), t.seed, o.place.c_str(), o.line, o.hit.field,
                 o.hit.fields, o.hit.before.c_str(), o.hit.after.c_str(), o.detail.c_str());
    __builtin_trap();
}
