// The outside party's curves: the file names from the site list, series of 3 and 5 rings, the
// MXD and TRW curves with their own missing rings, and the sites that are skipped.
#include "figures/nat98/ulvo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/nat98/nat98_data.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::messages;

class Nat98Ulvo : public testsupport::SetPage {
  protected:
    Nat98Ulvo()
        : SetPage("nat98ulvo", core::Program::sylvor,
                  {"raw/neur", "raw/mxd", "treerings/WSL/RAW-DATA/SINGLES", "treerings/WSL/INDICES/SINGLES"},
                  nat98::reset) {}

    struct Ring {
        int mxd, trw, mxd_i, trw_i;
    };
    // A site's two files: per series its name, first year and rings, then a line of year 9999.
    static void singles(const std::string& stem,
                        const std::vector<std::tuple<std::string, int, std::vector<Ring>>>& series) {
        std::string raw, idx;
        for (const auto& [name, first, rings] : series) {
            int y = first;
            for (std::size_t k = 0; k <= rings.size(); ++k, ++y) {
                const Ring r = k < rings.size() ? rings[k] : Ring{0, 0, 0, 0};
                raw += core::pad(k == 0 ? name : "", 12) + core::fmt_i(k < rings.size() ? y : 9999, 4) +
                       std::string(12, ' ') + core::fmt_i(r.mxd, 4) + std::string(20, ' ') +
                       core::fmt_i(r.trw, 4) + "\n";
                idx += std::string(28, ' ') + core::fmt_i(r.mxd_i, 4) + std::string(20, ' ') +
                       core::fmt_i(r.trw_i, 4) + "\n";
            }
        }
        fixtures::write_file("../../treerings/WSL/RAW-DATA/SINGLES/" + stem + ".HER", raw);
        fixtures::write_file("../../treerings/WSL/INDICES/SINGLES/" + stem + ".HEI", idx);
    }
    // The values of a Tucson decadal file, in order (the end marker left out).
    static std::vector<int> values(const std::string& file) {
        std::vector<int> v;
        for (const std::string& l : testsupport::lines_of(file))
            for (int c = 13; c + 5 <= static_cast<int>(l.size()); c += 6) {
                const int x = core::int_field(l, c, 6);
                if (x != -9999)
                    v.push_back(x);
            }
        return v;
    }
};

TEST_F(Nat98Ulvo, CurvesOfTwoSeries) {
    fixtures::write_file("../../raw/neur/sites.fil",
                         " 3\n../../raw/mxd/abisko.raw\n../../raw/mxd/../evil.raw\n"
                         "../../raw/mxd/nofile.raw\n 0\n 0\n 0\n 0\n 0\n 0\n 0\n");
    singles("abisko", {{" ab01", 1901, {{85, 120, 1020, 800}, {-999, 100, 1000, 1000}, {80, 150, 30, 0}}},
                       {"ab02",
                        1950,
                        {{70, 200, 0, -999},
                         {70, 200, -999, 500},
                         {70, 200, 100, 1000},
                         {60, 90, 50, 900},
                         {65, 100, 40, 1000}}}});
    singles("evil", {{"x", 1901, {{85, 120, 1020, 800}}}});
    fs::create_directories("../../raw");
    answer(4);
    nat98::ulvohug();
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "../../raw/neur/sites.fil holds 3 sites, not 46",
                              "dx zero =8.888 in ../../raw/mxd/abisko.hur",
                              "Site name ../evil.raw refused - site skipped",
                              "File not found - ../../treerings/WSL/INDICES/SINGLES/nofile.HEI",
                          }));
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(nam(1), "ab01");
    EXPECT_EQ(yr(1), 3);
    EXPECT_EQ(yr(2), 5);
    EXPECT_EQ(fy(2), 1950);
    EXPECT_EQ(pth(2), 1949);
    EXPECT_EQ(append, 0);
    // MXD: raw - index; missing where either is -999.
    EXPECT_EQ(values("../../raw/mxd/abisko.hum"),
              (std::vector<int>{-170, -9990, 770, 700, -9990, 600, 550, 610}));
    // TRW: raw / index; missing where the index is -999, 0 or below.
    EXPECT_EQ(values("../../raw/mxd/abisko.hur"),
              (std::vector<int>{1500, 1000, -9990, -9990, 4000, 2000, 1000, 1000}));
    EXPECT_FALSE(fs::exists("../../raw/mxd/evil.hur"));
    EXPECT_FALSE(fs::exists("../../raw/evil.hur"));
}

} // namespace
