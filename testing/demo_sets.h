// Test support for the figure sets' demo data: a fresh generation of the sets for a test suite,
// and the series of a raw file as the system's own reader gives them back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/text.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/kesta_setup.h"
#include "testing/store_setup.h"

namespace testsupport {

// One series as read back: its name, first and last year, pith offset, ring values and their
// measured flags.
struct ReadSeries {
    std::string name;
    int fy, ly, pith;
    std::vector<double> v;
    std::vector<int> ok;
    bool operator==(const ReadSeries&) const = default;
};

// Reads the raw file `file` into an emptied store and returns its series; `label` names the file
// in a failure.
inline std::vector<ReadSeries> read_series(const std::filesystem::path& file, const std::string& label) {
    using namespace detdata;
    nc = 0;
    EXPECT_TRUE(stand::read_rft(file.string())) << label;
    std::vector<ReadSeries> r;
    for (int i = 1; i <= nc; ++i) {
        ReadSeries s{core::rtrim(nam(i)), fy(i), ly(i), pth(i), {}, {}};
        for (int p = ad(i); p < ad(i) + yr(i); ++p) {
            s.v.push_back(x(p));
            s.ok.push_back(xok(p));
        }
        r.push_back(s);
    }
    return r;
}

// A test suite over a fresh generation of the demo sets by `write_all` (the generator's, given by
// the tools' tests; seed 1) in gen_/sets, a temporary directory removed after the suite; each
// test with a fresh store, default settings and the test page.
template <std::vector<std::string> (*write_all)(const std::filesystem::path&, std::uint32_t)>
class DemoGeneration : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        reset_all();
        open_test_page();
        char t[] = "/tmp/demosetsXXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        gen_ = t;
        write_all(gen_ / "sets", 1);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(gen_, ec);
    }
    void SetUp() override {
        reset_all();
        open_test_page();
    }

    // The generated file `rel` (relative to the sets' root).
    static std::filesystem::path at(const std::string& rel) { return gen_ / "sets" / rel; }
    // Reads the generated raw file `rel` into an emptied store and returns its series.
    static std::vector<ReadSeries> read(const std::string& rel) { return read_series(at(rel), rel); }

    inline static std::filesystem::path gen_;
};

} // namespace testsupport
