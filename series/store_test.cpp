// The store's reset restores every array and scalar to its program-start value, and the pool
// accessors agree with the series table. The series module's data (store, option codes, screen
// tables) each have a start value for every member and reset to a fresh instance.
#include "series/store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "core/program.h"
#include "core/stop.h"
#include "series/file_data.h"
#include "series/options.h"
#include "series/raw_format.h"
#include "series/screen.h"
#include "testing/reset_check.h"

namespace {

using namespace detdata;

// True when every element equals want by exact ==, so a NaN element fails the check; an array of
// size 0 passes. T is deduced from both arguments and must agree, which is why the callers pass 0
// for int arrays, 0.0 for double arrays and std::string() for texts.
template <class T> bool all_equal(const core::Vec1<T>& v, const T& want) {
    for (int i = 1; i <= v.size(); ++i)
        if (!(v(i) == want))
            return false;
    return true;
}
// The matrix form of the check above, with the same exact comparison and the same rule for the
// type of want.
template <class T> bool all_equal(const core::Mat1<T>& m, const T& want) {
    for (int c = 1; c <= m.cols(); ++c)
        for (int r = 1; r <= m.rows(); ++r)
            if (!(m(r, c) == want))
                return false;
    return true;
}

// Works through the short names in three steps: overwrite, reset, compare with the start values.
// toplin and botlin are left to the store check under ModuleData; toplin starts at 1, so it would
// not fit the zero check used here.
TEST(Store, ResetClearsEveryArrayAndScalar) {
    // Gives the test a known start whatever an earlier test in the same process left in the global
    // store.
    reset_store();
    // Dirty every element of every array and every scalar.
    nam.fill("x");
    // The arrays are grouped by type because a braced list of pointers needs one common pointer
    // type. The fill value 7 differs from both start values in this group, 0 and the 1 in ad(1),
    // so an element that the reset skipped shows up below.
    for (auto* v : {&fy,  &ly,  &yr,  &ad,  &pth, &jdt, &trm, &trr, &tre, &xok, &ccnt, &xfa,
                    &xla, &xaa, &sfy, &sly, &dfy, &dly, &cfy, &cly, &cyr, &mfy, &mly,  &myr})
        v->fill(7);
    for (auto* v : {&pthr, &bfdx, &tso, &x, &tx, &fx, &cx, &dx, &ax})
        v->fill(7.5);
    for (auto* m : {&xcrn, &xcsd, &xcsm, &mval, &msmo, &mssd, &mserr, &dval, &dsmo, &crn, &met})
        m->fill(7.5);
    for (auto* m : {&xnum, &cok, &mcnt, &mok, &dcnt, &dok, &okc, &num, &okm})
        m->fill(7);
    for (auto* v : {&cnam, &wnam, &mnam, &metn})
        v->fill("x");
    nc = cc = xfy = xly = xyr = cur = icf = nfil = cf = lfileok = chronok = fileok = append = ios = 7;
    mcf = mfil = fm = lm = 7;
    lnam = dirc = namc = dirr = namr = mess = "x";

    // The names are references to members of store_data, so the checks that follow read the very
    // object that was reset.
    reset_store();

    EXPECT_TRUE(all_equal(nam, std::string()));
    // ad is in the list of arrays filled above but not in this one, because its first element does
    // not start at 0.
    for (auto* v : {&fy,  &ly,  &yr,  &pth, &jdt, &trm, &trr, &tre, &xok, &ccnt, &xfa, &xla,
                    &xaa, &sfy, &sly, &dfy, &dly, &cfy, &cly, &cyr, &mfy, &mly,  &myr})
        EXPECT_TRUE(all_equal(*v, 0));
    // With nc = 0 the first free pool position is ad(1), so it has to start at 1 for pool_used()
    // to give 1 - 1 = 0.
    EXPECT_EQ(ad(1), 1);
    // ASSERT ends the test at the first wrong element; EXPECT could report thousands, as ad has
    // kSeriesCap + 1 = 7001 entries.
    for (int i = 2; i <= ad.size(); ++i)
        ASSERT_EQ(ad(i), 0) << i;
    for (auto* v : {&pthr, &bfdx, &tso, &x, &tx, &fx, &cx, &dx, &ax})
        EXPECT_TRUE(all_equal(*v, 0.0));
    // met also starts at 0.0, not at the -999.0 that marks a missing climate value.
    for (auto* m : {&xcrn, &xcsd, &xcsm, &mval, &msmo, &mssd, &mserr, &dval, &dsmo, &crn, &met})
        EXPECT_TRUE(all_equal(*m, 0.0));
    for (auto* m : {&xnum, &cok, &mcnt, &mok, &dcnt, &dok, &okc, &num, &okm})
        EXPECT_TRUE(all_equal(*m, 0));
    for (auto* v : {&cnam, &wnam, &mnam, &metn})
        EXPECT_TRUE(all_equal(*v, std::string()));
    for (int s : {nc, cc, xfy, xly, xyr, cur, icf, nfil, cf, lfileok, chronok, fileok, append, ios, mcf, mfil,
                  fm, lm})
        EXPECT_EQ(s, 0);
    for (const std::string* t : {&lnam, &dirc, &namc, &dirr, &namr, &mess})
        EXPECT_TRUE(t->empty());
}

// Views such as those from rings() point into the pool arrays, so fill must write into the
// existing storage. A view taken before the fill has to show the new values and still start at the
// same address.
TEST(Store, FillKeepsViewsValid) {
    reset_store();
    core::Span1<double> view(x, 1, 10);
    x.fill(2.0);
    EXPECT_EQ(view(10), 2.0);
    EXPECT_EQ(view.data(), x.data());
}

// Lays out two series by hand, keeping the rule ad(i + 1) = ad(i) + yr(i), and checks the position
// arithmetic against it.
TEST(Store, PoolAccessors) {
    reset_store();
    nc = 2;
    // ad(1) is 1 from the reset, so series 1 holds positions 1 to 3 and series 2 starts at 1 + 3 =
    // 4.
    yr(1) = 3, ad(2) = 4;
    // Series 2 holds positions 4 to 8; ad(3) = 4 + 5 = 9 is one past the last ring, and
    // pool_used() reads it as ad(nc + 1).
    yr(2) = 5, ad(3) = 9;
    // Each ring holds its own pool position, so a value read through a view tells where it came
    // from.
    for (int p = 1; p <= 8; ++p)
        x(p) = p;
    EXPECT_EQ(pool_used(), 8);
    EXPECT_EQ(ring_pos(2, 1), 4);
    auto r = rings(x, 2);
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r(1), 4.0);
    EXPECT_EQ(r(5), 8.0);
    // The view writes through to the pool: ring 2 of series 2 is at 4 + 2 - 1 = 5.
    r(2) = -1.0;
    EXPECT_EQ(x(5), -1.0);
    reset_store();
    EXPECT_EQ(pool_used(), 0);
}

// Every name the routines use is changed, then the reset must give back a fresh instance; a
// member without an initialiser fails the first check of expect_resets.
TEST(ModuleData, StoreOptionsAndScreenResetToFreshInstances) {
    // A member added to StoreData needs an entry in this list as well as its reference name. The
    // defaulted operator== of StoreData takes in each member, toplin and botlin included.
    testsupport::expect_resets(
        "store", store_data, reset_store,
        {TR_DIRT(nc),    TR_DIRT(nam),     TR_DIRT(fy),      TR_DIRT(ly),     TR_DIRT(yr),
         TR_DIRT(ad),    TR_DIRT(pth),     TR_DIRT(pthr),    TR_DIRT(jdt),    TR_DIRT(trm),
         TR_DIRT(trr),   TR_DIRT(bfdx),    TR_DIRT(tre),     TR_DIRT(tso),    TR_DIRT(cc),
         TR_DIRT(x),     TR_DIRT(xok),     TR_DIRT(tx),      TR_DIRT(fx),     TR_DIRT(cx),
         TR_DIRT(dx),    TR_DIRT(ax),      TR_DIRT(xfy),     TR_DIRT(xly),    TR_DIRT(xyr),
         TR_DIRT(xcrn),  TR_DIRT(xcsd),    TR_DIRT(xcsm),    TR_DIRT(xnum),   TR_DIRT(cok),
         TR_DIRT(ccnt),  TR_DIRT(cur),     TR_DIRT(xfa),     TR_DIRT(xla),    TR_DIRT(xaa),
         TR_DIRT(mval),  TR_DIRT(mcnt),    TR_DIRT(mok),     TR_DIRT(msmo),   TR_DIRT(mssd),
         TR_DIRT(mserr), TR_DIRT(sfy),     TR_DIRT(sly),     TR_DIRT(dval),   TR_DIRT(dcnt),
         TR_DIRT(dok),   TR_DIRT(dsmo),    TR_DIRT(dfy),     TR_DIRT(dly),    TR_DIRT(crn),
         TR_DIRT(okc),   TR_DIRT(num),     TR_DIRT(cfy),     TR_DIRT(cly),    TR_DIRT(cyr),
         TR_DIRT(icf),   TR_DIRT(lnam),    TR_DIRT(cnam),    TR_DIRT(wnam),   TR_DIRT(nfil),
         TR_DIRT(cf),    TR_DIRT(lfileok), TR_DIRT(chronok), TR_DIRT(fileok), TR_DIRT(dirc),
         TR_DIRT(namc),  TR_DIRT(dirr),    TR_DIRT(namr),    TR_DIRT(append), TR_DIRT(mess),
         TR_DIRT(ios),   TR_DIRT(met),     TR_DIRT(okm),     TR_DIRT(mfy),    TR_DIRT(mly),
         TR_DIRT(myr),   TR_DIRT(mcf),     TR_DIRT(mnam),    TR_DIRT(metn),   TR_DIRT(mfil),
         TR_DIRT(fm),    TR_DIRT(lm),      TR_DIRT(toplin),  TR_DIRT(botlin)});
    testsupport::expect_resets(
        "options", option_data, reset_options,
        {TR_DIRT(idt),   TR_DIRT(itn),   TR_DIRT(rdt),    TR_DIRT(ind),   TR_DIRT(krb),   TR_DIRT(isb),
         TR_DIRT(sfo),   TR_DIRT(poo),   TR_DIRT(src),    TR_DIRT(trc),   TR_DIRT(gtr),   TR_DIRT(tst),
         TR_DIRT(bfc),   TR_DIRT(idb),   TR_DIRT(jrb),    TR_DIRT(rft),   TR_DIRT(cft),   TR_DIRT(trrok),
         TR_DIRT(srcno), TR_DIRT(sfono), TR_DIRT(rdtno),  TR_DIRT(gtrno), TR_DIRT(ignor), TR_DIRT(idtsl),
         TR_DIRT(idtsn), TR_DIRT(cdsp),  TR_DIRT(gtrlab), TR_DIRT(bfclab)});
    // The strip members are reached through screen_data, the others through their bare names.
    testsupport::expect_resets("screen", screen_data, reset_screen,
                               {TR_DIRT(b),
                                TR_DIRT(mtext),
                                TR_DIRT(madd),
                                TR_DIRT(bhigh),
                                TR_DIRT(bred),
                                TR_DIRT(msx),
                                TR_DIRT(msy),
                                TR_DIRT(mous),
                                TR_DIRT(sccc),
                                TR_DIRT(chs),
                                TR_DIRT(chc),
                                TR_DIRT(gright),
                                TR_DIRT(grl),
                                TR_DIRT(grr),
                                TR_DIRT(grt),
                                TR_DIRT(grb),
                                TR_DIRT(figm),
                                TR_DIRT(psok),
                                TR_DIRT(screen_data.strip_top),
                                TR_DIRT(screen_data.strip_right),
                                TR_DIRT(screen_data.strip_bottom),
                                TR_DIRT(screen_data.strip_page)});
}

// The series files' data: a chronology output file left open is closed by the reset.
TEST(ModuleData, FileDataResetsWithTheChronologyFileClosed) {
    using stand::file_data;
    // Entries with a lambda are for members that are changed by opening a file, setting a nested
    // field or building an object, not by dirtying a plain value.
    testsupport::expect_resets("series files", file_data, stand::reset_files,
                               {{"crnf", [] { file_data.crnf.open("reset_check.crn", false, "Write"); }},
                                TR_DIRT(file_data.crnname),
                                {"problems", [] { file_data.problems.explained = true; }},
                                TR_DIRT(file_data.problem_depth),
                                TR_DIRT(file_data.problems_ios),
                                TR_DIRT(file_data.fail_at),
                                TR_DIRT(file_data.fail_err),
                                TR_DIRT(file_data.written),
                                TR_DIRT(file_data.blocks_noted),
                                TR_DIRT(file_data.saved_crn),
                                TR_DIRT(file_data.saved_chron),
                                {"together", [] {
                                     // Static, so that the object is still alive after the lambda
                                     // returns; a plain local would be destroyed before the reset
                                     // could meet it.
                                     static std::optional<rawfmt::Together> open_set;
                                     open_set.reset();
                                     open_set.emplace();
                                 }}});
    EXPECT_FALSE(file_data.crnf.is_open());
    // open_set still holds its object here, so a null pointer cannot be the work of that object's
    // destructor.
    EXPECT_EQ(file_data.together, nullptr);
    // Deletes the file that the crnf entry opened. It comes after the reset has closed the file,
    // and runs even if the checks above fail, since EXPECT does not end the test.
    std::remove("reset_check.crn");
}

// The displays that opening the window installs (the message strip with its key wait, the I/O
// error box, the stop line) go with the screen's reset: a test after a program's run must not
// wait for a key at its first message.
TEST(ModuleData, ScreenResetRemovesTheInstalledDisplays) {
    // Each display below records its call here. They capture shown by reference, so they must not
    // stay installed after the test ends.
    std::vector<std::string> shown;
    core::set_message_display([&](const std::string& t) { shown.push_back("message " + t); });
    core::set_io_error_display([&](std::string_view, std::string_view name, int) {
        shown.push_back("io " + std::string(name));
        return true;
    });
    core::set_stop_display([&](const std::string& t) { shown.push_back("stop " + t); });
    reset_screen();
    core::message("said to stderr");
    // The recording display also returns true, so this result alone does not tell whether it was
    // called; the check that shown is empty does.
    EXPECT_TRUE(core::io_error("Open", "gone.rwl", 2));
    // Stopping still throws core::Stop when no display is installed.
    EXPECT_THROW(core::stop("stopped"), core::Stop);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(shown.empty()) << shown.front();
}

// The tree-adjustment and group-chronology tables are the running program's after a reset.
TEST(ModuleData, OptionLabelTablesFollowTheProgram) {
    // The program has to be set before reset_options(), which picks the label tables for the
    // program running at that moment.
    core::set_program(core::Program::sylvor);
    reset_options();
    EXPECT_EQ(gtrlab.size(), 3);
    EXPECT_EQ(gtrlab(3), "Mean Single");
    EXPECT_EQ(bfclab.size(), 3);
    // Entry 3 of gtrlab exists for both programs but with different text, so it shows that the
    // labels changed and not just the size. The test ends with kesta still set.
    core::set_program(core::Program::kesta);
    reset_options();
    EXPECT_EQ(gtrlab.size(), 4);
    EXPECT_EQ(gtrlab(3), "Best Fit Tree");
    EXPECT_EQ(bfclab.size(), 5);
    EXPECT_EQ(bfclab(5), "BFM CRN Wt");
}

} // namespace
