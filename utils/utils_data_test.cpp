// The utilities' module data and the display settings: every member has a start value and the
// reset gives a fresh instance (an index file left open is closed).
#include "utils/utils_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "testing/reset_check.h"
#include "utils/settings.h"

namespace {

// Data's defaulted equality compares index_src through IndexSource's own operator==, which looks
// at whether the stream is open and not at its contents, so the index_src entry has to open a real
// file to differ from a fresh instance.
TEST(UtilsData, EveryMemberResetsToAFreshInstance) {
    using crcsutil::data;
    testsupport::expect_resets("crcsutil", data, crcsutil::reset,
                               {{"index_src",
                                 [] {
                                     // The temporary stream is destroyed at the end of this
                                     // statement, which flushes and closes the file before the
                                     // next line opens it for reading.
                                     std::ofstream("utils_data_test.tmp") << "x\n";
                                     // A failed ASSERT returns from this lambda only, leaving
                                     // active and line unset; the test body itself goes on.
                                     ASSERT_TRUE(data.index_src.in.open("utils_data_test.tmp"));
                                     data.index_src.active = true;
                                     data.index_src.line = 7;
                                 }},
                                TR_DIRT(data.xwork),
                                TR_DIRT(data.plus_buf),
                                TR_DIRT(data.minus_buf),
                                TR_DIRT(data.eps_rcs),
                                TR_DIRT(data.options_noted),
                                TR_DIRT(data.raw_told),
                                TR_DIRT(data.cdsp_chosen),
                                TR_DIRT(data.figure_asked),
                                TR_DIRT(data.srcs_unsaved),
                                TR_DIRT(data.srcs_held),
                                TR_DIRT(data.srcs_read),
                                {"last_panel", [] {
                                     // Page 3 differs from the start value -1, and l 200, r 2400
                                     // and b 440 each differ from 0.
                                     data.last_panel = {3, 200, 2400, 440};
                                 }}});
    // States the closed file directly, apart from the comparison of whole instances.
    EXPECT_FALSE(data.index_src.in.is_open());
    // Comes after the reset, since some platforms refuse to delete a file that is still open.
    std::remove("utils_data_test.tmp");
}

// Adding 1 to the thickness changes it whatever its start value is, so this entry needs no
// knowledge of the default line style.
TEST(UtilsData, SettingsResetToAFreshInstance) {
    using namespace detdata;
    testsupport::expect_resets("settings", settings_data, reset_settings,
                               {{"lins", [] { lins(kLineStyles).thickness += 1; }},
                                TR_DIRT(lth),
                                TR_DIRT(lst),
                                TR_DIRT(lco),
                                TR_DIRT(oocol),
                                TR_DIRT(journal),
                                TR_DIRT(rdfy),
                                TR_DIRT(rdly),
                                TR_DIRT(cdfy),
                                TR_DIRT(cdly),
                                TR_DIRT(tdfy),
                                TR_DIRT(tdly),
                                TR_DIRT(screenw),
                                TR_DIRT(screenh),
                                TR_DIRT(ignok)});
}

} // namespace
