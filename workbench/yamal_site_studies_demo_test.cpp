// The Yamal site studies (entries 61 to 72 of set 3) and the odds set's studies (entries 20, 24
// and 25 of set 5) through Sylvor's browser on the demo data: each entry and its "Save this
// plot", with Continue after each; no missing-data message, finite numbers in the reports, each
// figure saved, and "Continue" hidden again at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/browser_page.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "workbench/browser.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

class SylvorSiteStudies : public testsupport::BrowserInSets {
  protected:
    const testsupport::Heard heard; // what is said, pass after pass
    // Each entry, then its save, each followed by Continue; the report left has no non-number.
    void road(int set, const std::vector<int>& entries) {
        for (int entry : entries) {
            SCOPED_TRACE(entry);
            testsupport::save_entry(entry);
            EXPECT_THROW(zibprocs::tfigs_menu(set), gfx::test::ScriptEnded);
            EXPECT_EQ(detdata::b(272).on, 0);
            for (const auto& m : heard.said())
                EXPECT_EQ(m.find("missing"), std::string::npos) << m;
            if (fs::exists("zzz.prn")) {
                const std::string report = fixtures::slurp("zzz.prn");
                EXPECT_EQ(report.find("nan"), std::string::npos);
                EXPECT_EQ(report.find("inf"), std::string::npos);
            }
            for (int s = 1; s <= 90; ++s)
                for (int r = 1; r <= std::min(detdata::cyr(s), detdata::kYearCap); ++r)
                    ASSERT_TRUE(std::isfinite(detdata::crn(r, s))) << s << " " << r;
        }
    }
};

TEST_F(SylvorSiteStudies, YamalSiteEntries) {
    road(3, {61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72});
    for (int e = 61; e <= 72; ++e)
        EXPECT_GT(fs::file_size("yamal/ym1" + std::to_string(e) + ".eps"), 20000u) << e;
}

TEST_F(SylvorSiteStudies, OddsEntries) {
    road(5, {20, 24, 25});
    EXPECT_EQ(testsupport::lines_of("zzz.prn").size(), 53u);
    for (int e : {24, 25})
        EXPECT_GT(fs::file_size("other/oth" + std::to_string(e) + ".eps"), 20000u) << e;
    EXPECT_GT(fs::file_size("other/oth20.eps"), 0u); // entry 20 draws nothing: an empty page
}

} // namespace
