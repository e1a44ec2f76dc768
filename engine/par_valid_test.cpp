/*
 * Checks par_valid through a table of entries, and the label and table functions of the options.
 * Each table case starts from one valid entry, changes a few codes, runs the check with as many
 * keys queued as messages are expected, and then compares both the messages and the full set of
 * codes and counts. The codes are globals shared by the tests, so the fixture puts them back after
 * each of its tests. The program has to be chosen before reset_options, which builds the label
 * tables for it.
 */
#include "engine/par_valid.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "testing/store_setup.h"

namespace {

using Codes = std::vector<std::pair<int*, int>>;

// Every code and count that the check looks at, with its name for the failure output.
const std::vector<std::pair<const char*, int*>> kAll = {
    {"idt", &detdata::idt},     {"itn", &detdata::itn},     {"rdt", &detdata::rdt},
    {"ind", &detdata::ind},     {"krb", &detdata::krb},     {"isb", &detdata::isb},
    {"sfo", &detdata::sfo},     {"poo", &detdata::poo},     {"src", &detdata::src},
    {"trc", &detdata::trc},     {"gtr", &detdata::gtr},     {"tst", &detdata::tst},
    {"bfc", &detdata::bfc},     {"idb", &detdata::idb},     {"jrb", &detdata::jrb},
    {"srcno", &detdata::srcno}, {"sfono", &detdata::sfono}, {"rdtno", &detdata::rdtno},
    {"gtrno", &detdata::gtrno},
};

// A valid multi-curve RCS entry.
void set_base() {
    using namespace detdata;
    // RCS with src 2 is what lets gtr 2 and a bfc above 1 pass, so a case can break one condition
    // at a time.
    idt = -2, itn = 1, rdt = 1, ind = 1, krb = 1, isb = 1, sfo = 2, poo = 1, src = 2, trc = 1, gtr = 1,
    tst = 4;
    // A bfc of 2 rather than 1 makes the silent change to 1 visible, which is why the curve-fit
    // cases list bfc in their out values.
    bfc = 2, idb = 1, jrb = 1, srcno = 3, sfono = 10, rdtno = 60, gtrno = 50;
}

// One row of the table. The pointers refer to the global codes themselves, so rows are applied one
// after another, each on a fresh base entry.
struct Case {
    const char* name;
    core::Program program;
    // Applied in order on top of set_base.
    Codes in;                      // changes to the valid base entry
    // An empty list also states that no key is waited for, since one key is queued per message.
    std::vector<std::string> msgs; // messages after the prefix, in order
    // A code missing here is expected to keep its input value, so silent replacements must be
    // listed too.
    Codes out;                     // values after the check that differ from the input
};

using enum core::Program;
using namespace detdata;

// Rows cover the edges of each range and the effects of one repair on later checks. In "invalid
// src then single", src 4 becomes 1 with a message, gtr 2 is then refused because src is 1, and
// bfc 3 drops to 1 silently: two messages, three changed values. In "replaced idt skips the RCS
// checks", idt 8 becomes 2, so rdt 0 and src 9 stay as given and are absent from the out values.
// The code for the mean single level is 4 for kesta and 3 for sylvor, so gtr 4 passes in the first
// and is refused in the second.
const Case kCases[] = {
    {"valid entry", kesta, {}, {}, {}},
    {"idt -3", kesta, {{&idt, -3}}, {" Invalid IDT, NEXP used"}, {{&idt, 2}, {&bfc, 1}}},
    {"idt -1", kesta, {{&idt, -1}}, {" Invalid IDT, NEXP used"}, {{&idt, 2}, {&bfc, 1}}},
    {"idt 8", kesta, {{&idt, 8}}, {" Invalid IDT, NEXP used"}, {{&idt, 2}, {&bfc, 1}}},
    {"idt 9", kesta, {{&idt, 9}}, {" Invalid IDT, NEXP used"}, {{&idt, 2}, {&bfc, 1}}},
    {"idt -9", kesta, {{&idt, -9}}, {" Invalid IDT, NEXP used"}, {{&idt, 2}, {&bfc, 1}}},
    {"idt -1000", kesta, {{&idt, -1000}}, {" Invalid IDT, NEXP used"}, {{&idt, 2}, {&bfc, 1}}},
    {"idt 10000", kesta, {{&idt, 10000}}, {" Invalid IDT, NEXP used"}, {{&idt, 2}, {&bfc, 1}}},
    {"spline and curve codes pass", kesta, {{&idt, -10}}, {}, {{&bfc, 1}}},
    {"idt -999", kesta, {{&idt, -999}}, {}, {{&bfc, 1}}},
    {"idt 10", kesta, {{&idt, 10}}, {}, {{&bfc, 1}}},
    {"idt 9999", kesta, {{&idt, 9999}}, {}, {{&bfc, 1}}},
    {"idt 0", kesta, {{&idt, 0}}, {}, {{&bfc, 1}}},
    {"idt 7", kesta, {{&idt, 7}}, {}, {{&bfc, 1}}},
    {"replaced idt skips the RCS checks",
     kesta,
     {{&idt, 8}, {&rdt, 0}, {&src, 9}, {&gtr, 2}, {&bfc, 4}},
     {" Invalid IDT, NEXP used", " Invalid GTR, No transform"},
     {{&idt, 2}, {&gtr, 1}, {&bfc, 1}}},
    {"single RCS refuses the ring transform",
     kesta,
     {{&src, 1}, {&gtr, 2}, {&bfc, 4}},
     {" Invalid GTR, No transform"},
     {{&gtr, 1}, {&bfc, 1}}},
    {"ring transform with several curves", kesta, {{&gtr, 2}}, {}, {}},
    {"invalid src then single",
     kesta,
     {{&src, 4}, {&gtr, 2}, {&bfc, 3}},
     {" Invalid SRC, Single RCS used", " Invalid GTR, No transform"},
     {{&src, 1}, {&gtr, 1}, {&bfc, 1}}},
    {"rdt with RCS", kesta, {{&rdt, 8}}, {" Invalid RDT, Age Dependant used"}, {{&rdt, 1}}},
    {"trc 0 with a curve fit", kesta, {{&idt, 3}, {&trc, 0}}, {}, {{&bfc, 1}}},
    {"trc 0 with RCS", kesta, {{&trc, 0}}, {" Invalid TRC"}, {{&trc, 1}}},
    {"trc 4 with a curve fit", kesta, {{&idt, 3}, {&trc, 4}}, {" Invalid TRC"}, {{&trc, 1}, {&bfc, 1}}},
    {"the other codes",
     kesta,
     {{&ind, 0}, {&isb, 4}, {&sfo, 0}, {&poo, 3}, {&tst, 8}, {&idb, 3}},
     {" Invalid IND, Ratio used", " Invalid ISB, Variance stabilised", " Invalid SFO, Sig Free used",
      " Invalid POO, Pith offset used", " Invalid TST, Sort by growth rate",
      " Invalid IDB, Distribution unchanged"},
     {{&ind, 1}, {&isb, 2}, {&sfo, 2}, {&poo, 1}, {&tst, 4}, {&idb, 1}}},
    {"three codes in step order",
     kesta,
     {{&jrb, 4}, {&krb, 3}, {&itn, 0}},
     {" Invalid ITN, No transform used", " Invalid KRB, Arith mean used",
      " Invalid JRB, Standard chronology used"},
     {{&jrb, 1}, {&krb, 1}, {&itn, 1}}},
    {"counts replaced silently",
     kesta,
     {{&sfono, 1}, {&srcno, 12}, {&gtrno, 4}},
     {},
     {{&sfono, 10}, {&srcno, 1}, {&gtrno, 50}}},
    {"counts at their limits", kesta, {{&sfono, 100}, {&srcno, 11}, {&gtrno, 999}}, {}, {}},
    {"rdtno with rdt 6 under a curve fit",
     kesta,
     {{&idt, 3}, {&rdt, 6}, {&rdtno, 2}},
     {},
     {{&bfc, 1}, {&rdtno, 60}}},
    {"rdtno with rdt 7", kesta, {{&rdt, 7}, {&rdtno, 60}}, {}, {{&rdtno, -10}}},
    {"rdtno with rdt 7 in range", kesta, {{&rdt, 7}, {&rdtno, -5}}, {}, {}},
    {"rdtno not checked with other rdt", kesta, {{&rdtno, 2}}, {}, {}},
    {"bfc above 5", kesta, {{&bfc, 6}}, {" Invalid BFC, Mean of trees used"}, {{&bfc, 1}}},
    {"bfc 5", kesta, {{&bfc, 5}}, {}, {}},
    {"gtr 5", kesta, {{&gtr, 5}}, {" Invalid GTR, No transform"}, {{&gtr, 1}}},
    {"mean single", kesta, {{&gtr, 4}}, {}, {}},
    {"mean single with basal area", kesta, {{&gtr, 4}, {&itn, 3}}, {}, {}},
    {"mean single with power transform",
     kesta,
     {{&gtr, 4}, {&itn, 2}},
     {" Invalid GTR, No transform"},
     {{&gtr, 1}}},
    {"mean single with residuals",
     kesta,
     {{&gtr, 4}, {&ind, 2}},
     {" Invalid GTR, No transform"},
     {{&gtr, 1}}},
    {"Sylvor gtr 4", sylvor, {{&gtr, 4}}, {" Invalid GTR, No transform"}, {{&gtr, 1}}},
    {"Sylvor mean single", sylvor, {{&gtr, 3}}, {}, {}},
    {"Sylvor mean single with residuals",
     sylvor,
     {{&gtr, 3}, {&ind, 2}},
     {" Invalid GTR, No transform"},
     {{&gtr, 1}}},
    {"Sylvor mean single with power transform",
     sylvor,
     {{&gtr, 3}, {&itn, 2}},
     {" Invalid GTR, No transform"},
     {{&gtr, 1}}},
    {"Sylvor bfc 4", sylvor, {{&bfc, 4}}, {" Invalid BFC, Mean of trees used"}, {{&bfc, 1}}},
    {"Sylvor bfc 3", sylvor, {{&bfc, 3}}, {}, {}},
    {"Sylvor single RCS", sylvor, {{&src, 1}, {&gtr, 3}, {&bfc, 3}}, {}, {{&bfc, 1}}},
};

class ParValid : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::open_test_page(); }
    // Runs after a failed or interrupted test as well, so keys left in the script and a program
    // set to sylvor do not reach the next test. The program goes back first because reset_options
    // picks its tables by it.
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        detdata::reset_options();
    }
    // Runs the check with one key queued per expected message; returns the messages shown.
    static std::vector<std::string> run(std::string_view prefix, size_t keys) {
        gfx::erase();
        // With too few keys the script runs out and ScriptEnded is thrown, so an unexpected extra
        // message cannot pass unnoticed.
        gfx::test::keys(std::string(keys, ' '));
        stand::par_valid(prefix);
        // A key left over means that fewer messages waited than the case expects.
        EXPECT_EQ(gfx::test::pending(), 0) << "a message did not wait for its key";
        return testsupport::messages();
    }
};

// Takes each case through the same steps: set the program, reset, load the base entry, apply the
// changes, work out the expected values, run the check and compare.
TEST_F(ParValid, MessagesAndReplacements) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        core::set_program(c.program);
        // Has to follow set_program and come before set_base, as it would otherwise wipe the base
        // entry.
        detdata::reset_options();
        set_base();
        for (auto [p, v] : c.in)
            *p = v;
        // Built before the check runs, while the globals still hold the input. Each code starts
        // with its input value, and an out entry for the same address overrides it, so a change
        // that the case does not list is reported as a failure.
        std::vector<int> want;
        for (auto [name, p] : kAll) {
            int v = *p;
            for (auto [q, w] : c.out)
                if (q == p)
                    v = w;
            want.push_back(v);
        }
        std::vector<std::string> msgs;
        for (const auto& m : c.msgs)
            msgs.push_back("site7.rwl" + m);
        // The prefix is padded to 60 characters, yet the expected texts hold the bare name, which
        // shows that the trailing blanks are dropped before the message text is added.
        EXPECT_EQ(run(core::pad("site7.rwl", 60), c.msgs.size()), msgs);
        for (size_t i = 0; i < kAll.size(); ++i)
            EXPECT_EQ(*kAll[i].second, want[i]) << kAll[i].first;
    }
}

// A prefix of blanks alone is trimmed to nothing; the one blank left in front belongs to the
// message text itself.
TEST_F(ParValid, BlankPrefixShowsTheTextAlone) {
    set_base();
    detdata::krb = 0;
    EXPECT_EQ(run(std::string(60, ' '), 1), std::vector<std::string>{" Invalid KRB, Arith mean used"});
}

// Two codes are invalid but one key is queued. The krb message uses that key, and the idb message
// then finds none and ends the script with an exception. The krb replacement stays in place,
// because nothing is undone when the check is broken off.
TEST_F(ParValid, EachMessageWaitsForItsKey) {
    set_base();
    detdata::krb = 0;
    detdata::idb = 0;
    gfx::test::keys(" ");
    EXPECT_THROW(stand::par_valid("a.rwl"), gfx::test::ScriptEnded);
    EXPECT_EQ(detdata::krb, 1);
}

TEST(Options, LabelEntriesOfTheDetrendingCodes) {
    const std::pair<int, const char*> cases[] = {
        {-2, "RCS method"},      {-1, "Not used"},      {0, "No Detrend"},     {2, "Exp/Neg Line"},
        {7, "General Exp"},      {8, "Splin 50% Var"},  {9, "Splin 50% -N"},   {10, "Splin 50% Var"},
        {9999, "Splin 50% Var"}, {-10, "Splin 50% -N"}, {-66, "Splin 50% -N"},
    };
    for (auto [code, label] : cases)
        EXPECT_EQ(detdata::label14(detdata::idtlab, detdata::idt_entry(code)), core::pad(label, 14)) << code;
    // Code 4 lies past the end of the itn labels and gives blanks of the full width, not an error.
    EXPECT_EQ(detdata::label14(detdata::itnlab, 4), std::string(14, ' '));
}

// The size of both tables follows the program in force at the reset, so each change of program is
// followed by reset_options. This test has no fixture to tidy up after it, so its second half also
// serves to leave kesta and the start values behind.
TEST(Options, ProgramTablesOfAdjustmentAndFinalChronology) {
    core::set_program(core::Program::sylvor);
    detdata::reset_options();
    EXPECT_EQ(detdata::gtrlab.size(), 3);
    EXPECT_EQ(detdata::gtrlab(3), "Mean Single");
    EXPECT_EQ(detdata::bfclab.size(), 3);
    core::set_program(core::Program::kesta);
    detdata::reset_options();
    // The same label moves from entry 3 to entry 4, since the kesta table has one more choice
    // before it.
    EXPECT_EQ(detdata::gtrlab(4), "Mean Single");
    EXPECT_EQ(detdata::bfclab(5), "BFM CRN Wt");
    EXPECT_EQ(detdata::idt, -2);
    // The start value 0 lies outside the range 1 to 3 that par_valid accepts for itn, so a reset
    // alone does not make a valid entry.
    EXPECT_EQ(detdata::itn, 0);
}

} // namespace
