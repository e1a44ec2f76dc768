// Fuzz target: bytes read as a Tucson chronology file by both programs under every line end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "testing/fuzz/reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto faults = fuzzcheck::check(fuzzcheck::Layout::chron,
                                         std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& f : faults)
        std::fprintf(stderr, "READER DIFFERENCE %s\n", f.c_str());
    if (!faults.empty())
        __builtin_trap();
    return 0;
}
