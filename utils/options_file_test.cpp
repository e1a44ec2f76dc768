/*
 * Checks the options file by writing it from the global option data and reading it back, in the
 * layouts of both programs. The usual path is to set the globals in detdata, call write_default,
 * perhaps edit the lines and store them again, scramble the globals, call read_default and
 * compare. Scrambling matters: a value the read leaves untouched would otherwise look correct. The
 * globals, the running program, the page and the scripted keys are shared by the tests, so the
 * fixture sets them up and clears them. Where a failure waits for a key, the test queues the key
 * before the call.
 */
#include "utils/options_file.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/store_setup.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace {

using testsupport::lines_of;

// Tests start as Kesta in their own working directory. Those about Sylvor switch the program
// themselves and then reset the options, because tables and layout depend on the running program.
class OptionsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::kesta);
        work_.enter("optfile");
        testsupport::reset_all();
        testsupport::open_test_page();
    }
    // Unread keys are dropped and Kesta is set again, so a test that stopped halfway or ended as
    // Sylvor does not pass its state on to the next one.
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        detdata::reset_options();
        work_.leave();
    }
    // A full set of valid, non-standard values, and line styles that differ record by record.
    static void sample_values() {
        using namespace detdata;
        // Every code and count here differs from its standard value, for example tst 6 against 4
        // and cdsp 35 against 40. A line that wrongly falls back to its standard value is
        // therefore noticed. Keep that so when changing a value.
        idt = 6, itn = 2, rdt = 7, ind = 2, krb = 2, isb = 3, sfo = 1, poo = 2, src = 2, trc = 3;
        gtr = 2, tst = 6, bfc = 3, idb = 2, jrb = 3, rft = 3, cft = 2;
        srcno = 7, sfono = 25, rdtno = -45, gtrno = 120, ignor = 4, cdsp = 35;
        for (int r = 1; r <= kLineStyles; ++r)
            lins(r) = {r % 3 != 0, r % 8 + 1, r % 7, lcol(r % 16 + 1), "line " + std::to_string(r)};
    }
    // Joins the five fields into one string, so that one comparison covers a record and a failure
    // prints it whole. A record that is off, with thickness 1, style 2, colour 5 and label "CRN 4
    // S.Dev", gives "F1,2,5,CRN 4 S.Dev".
    static std::string line_style_text_of(const detdata::LineStyle& s) {
        return std::string(s.on ? "T" : "F") + std::to_string(s.thickness) + "," + std::to_string(s.style) +
               "," + std::to_string(s.colour) + "," + s.label;
    }
    // Finds the error boxes by the text they share. The result is what stands on the page, so a
    // test that counts boxes case by case erases the page between cases.
    static std::vector<gfx::test::Text> errors() { return gfx::test::texts_with("fail err ="); }
    // The file as written with sample values, then line `n` (1-based) replaced.
    static void write_with_line(int n, const std::string& text) {
        // Overwrites the option globals, so values a caller wants in the file cannot be set
        // beforehand. The globals still hold the sample values afterwards, which differ from what
        // the replaced line says.
        sample_values();
        crcsutil::write_default();
        auto l = lines_of(crcsutil::kDefaultFile);
        l[static_cast<std::size_t>(n - 1)] = text;
        std::string s;
        for (const auto& x : l)
            s += x + "\n";
        fixtures::write_file(crcsutil::kDefaultFile, s);
    }
    // The options file is named without a folder, so it lands in the directory entered by SetUp
    // and left by TearDown.
    testsupport::WorkDir work_;
};

// Pins the exact columns of Kesta's layout. The file is shared between two programs and between
// runs, so a shifted column would make existing files unreadable.
TEST_F(OptionsFile, WrittenLineByLine) {
    sample_values();
    detdata::idt = -2;
    // The first and last records cover the ends of the table and the label width of 30: "Journal"
    // is filled up with 23 blanks, and the long label is cut after "cha". Thickness 12 checks a
    // number of two digits in its three columns.
    detdata::lins(1) = {true, 1, 0, 15, "Journal"};
    detdata::lins(102) = {false, 12, 6, 0, "a label longer than thirty characters"};
    crcsutil::write_default();
    const auto l = lines_of("RCSdefault.fil");
    ASSERT_EQ(l.size(), 127u);
    const std::vector<std::pair<int, std::string>> want = {
        {1, "DEFAULT PARAMETER VALUES FOR RCS PROGRAM"},
        {2, " -2  RCS method     (IDT)"},
        {3, "  2  Adaptive Power (ITN)"},
        {4, "  7  Splin 50% N    (RDT)"},
        {5, "  2  Residuals      (IND)"},
        {6, "  2  Robust Mean    (KRB)"},
        {7, "  3  HF Stabilise   (ISB)"},
        {8, "  1  Sig Free Off   (SFO)"},
        {9, "  2  PO off         (POO)"},
        {10, "  2  Multi RCS      (SRC)"},
        {11, "  3  Age+Diam RCS   (TRC)"},
        {12, "  2  Ring Trans     (GTR)"},
        {13, "  6  Pith Year      (TST)"},
        {14, "  3  CRN Mn=1.0     (BFC)"},
        {15, "  2  Normal CRN     (IDB)"},
        {16, "  3  ARS Chron      (JRB)"},
        {17, "  7  Number of RCS curves (SRCNO)"},
        {18, " 25  Max SF iterations    (SFONO)"},
        {19, "-45  Spline Stiffness     (RDTNO)"},
        {20, "120  Transform Ring Age   (GTRNO)"},
        {21, "  4  Ignore 1st n rings   (IGNOR)"},
        {22, "  3  Compact Data   (RFT)"},
        {23, "  2  Column Format  (CFT)"},
        {24, " 35  Display Spline Length"},
        {25, "PLOTTING OPTIONS"},
        {26, "T  1  0 15  Journal" + std::string(23, ' ')},
        {27, "T  3  2  2  line 2" + std::string(24, ' ')},
        {127, "F 12  6  0  a label longer than thirty cha"},
    };
    // The wanted lines carry their number in the file counted from 1, hence n - 1 for the vector.
    for (const auto& [n, text] : want)
        EXPECT_EQ(l[static_cast<std::size_t>(n - 1)], text) << "line " << n;
}

// Save Params cut short by a full disk (the file-size limit) leaves the earlier options file
// byte for byte, so the next start reads it whole, and says it is kept.
TEST_F(OptionsFile, ACutSaveKeepsTheEarlierFile) {
    sample_values();
    crcsutil::write_default();
    const auto earlier = lines_of(crcsutil::kDefaultFile);
    detdata::idt = 5;
    testsupport::Heard heard;
    // Queued before the save, since the failure shows an error box and a message and the test
    // cannot press a key while the call runs.
    gfx::test::keys("  ");
    {
        // 200 bytes hold only the first few of the 127 lines, so the write breaks off partway. The
        // block ends the limit before the file is read again and before later tests write theirs.
        const testsupport::FileSizeLimit limit(200);
        crcsutil::write_default();
    }
    EXPECT_EQ(lines_of(crcsutil::kDefaultFile), earlier);
    ASSERT_FALSE(heard.said().empty());
    EXPECT_EQ(heard.said().back(), std::string(crcsutil::kDefaultFile) + ": the earlier file is kept");
    EXPECT_EQ(errors().size(), 1u);
}

// Round trip in each program's own layout: every code, count and line style must survive, and the
// window size as well in Sylvor.
TEST_F(OptionsFile, WriteThenReadGivesBackEveryValue) {
    for (auto prog : {core::Program::kesta, core::Program::sylvor}) {
        core::set_program(prog);
        detdata::reset_options();
        sample_values();
        detdata::screenw = 1500, detdata::screenh = 1000;
        // Record 1 is the journal's line style. Its switch also decides detdata::journal, which is
        // expected to be 1 after the read.
        detdata::lins(1).on = true;
        crcsutil::write_default();
        // A copy, because the resets and the read below change detdata::lins itself.
        const auto saved = detdata::lins;
        const int before[] = {detdata::idt,   detdata::itn,   detdata::rdt,   detdata::ind,   detdata::krb,
                              detdata::isb,   detdata::sfo,   detdata::poo,   detdata::src,   detdata::trc,
                              detdata::gtr,   detdata::tst,   detdata::bfc,   detdata::idb,   detdata::jrb,
                              detdata::rft,   detdata::cft,   detdata::srcno, detdata::sfono, detdata::rdtno,
                              detdata::gtrno, detdata::ignor, detdata::cdsp};
        // Everything scrambled, then read back.
        detdata::reset_options();
        detdata::reset_settings();
        // 99 is neither the 35 in the file nor the standard 40, so the comparison below can
        // succeed only if the line was really read.
        detdata::cdsp = 99;
        crcsutil::read_default();
        const int after[] = {detdata::idt,   detdata::itn,   detdata::rdt,   detdata::ind,   detdata::krb,
                             detdata::isb,   detdata::sfo,   detdata::poo,   detdata::src,   detdata::trc,
                             detdata::gtr,   detdata::tst,   detdata::bfc,   detdata::idb,   detdata::jrb,
                             detdata::rft,   detdata::cft,   detdata::srcno, detdata::sfono, detdata::rdtno,
                             detdata::gtrno, detdata::ignor, detdata::cdsp};
        for (std::size_t j = 0; j < std::size(before); ++j)
            EXPECT_EQ(after[j], before[j]) << "value " << j;
        for (int r = 1; r <= detdata::kLineStyles; ++r) {
            EXPECT_EQ(detdata::lins(r).on, saved(r).on) << r;
            EXPECT_EQ(detdata::lins(r).thickness, saved(r).thickness) << r;
            EXPECT_EQ(detdata::lins(r).style, saved(r).style) << r;
            EXPECT_EQ(detdata::lins(r).colour, saved(r).colour) << r;
            EXPECT_EQ(detdata::lins(r).label, saved(r).label) << r;
        }
        EXPECT_EQ(detdata::journal, 1);
        const bool sylvor = prog == core::Program::sylvor;
        EXPECT_EQ(lines_of("RCSdefault.fil").size(), sylvor ? 129u : 127u);
        // Kesta neither writes nor reads the size, so after the resets it stays 0 although 1500 by
        // 1000 was set before the save.
        EXPECT_EQ(detdata::screenw, sylvor ? 1500 : 0);
        EXPECT_EQ(detdata::screenh, sylvor ? 1000 : 0);
        if (sylvor) {
            EXPECT_EQ(lines_of("RCSdefault.fil")[1], "1500 = Screen width");
            EXPECT_EQ(lines_of("RCSdefault.fil")[2], "1000 = Screen height");
            EXPECT_EQ(core::rtrim(detdata::b(451).label), "Journal On");
            EXPECT_EQ(core::rtrim(detdata::b(347).label), " On");
        }
        EXPECT_TRUE(errors().empty());
    }
}

// The reader has to tell the layout from the line count alone. Taking Sylvor's file for Kesta's
// would read the window width as idt and move every later line by two.
TEST_F(OptionsFile, EachProgramReadsTheOthersFileByItsLineCount) {
    using namespace detdata;
    struct Way {
        core::Program writer, reader;
        std::size_t lines; // the writer's layout
        int width, height; // the reader's window size after reading
    };
    const Way ways[] = {
        {core::Program::kesta, core::Program::sylvor, 127, 0, 0}, // Kesta's file: the default size
        {core::Program::sylvor, core::Program::kesta, 129, 0, 0}, // Kesta passes over the size
        {core::Program::sylvor, core::Program::sylvor, 129, 1500, 1000},
    };
    for (const Way& w : ways) {
        const bool to_sylvor = w.reader == core::Program::sylvor;
        core::set_program(w.writer);
        reset_options();
        reset_settings();
        sample_values();
        screenw = 1500, screenh = 1000;
        crcsutil::write_default();
        // Options and styles are kept as copies, since switching to the reader resets the globals
        // they are compared with.
        const OptionSet written = current_options();
        const auto styles = lins;
        ASSERT_EQ(lines_of(crcsutil::kDefaultFile).size(), w.lines);

        core::set_program(w.reader);
        reset_options();
        reset_settings();
        // For Sylvor 77 is a size found in no file here, so the 0 expected from Kesta's file must
        // have been set by the read. Kesta starts from 0 instead, because it leaves the size
        // alone: a 1500 taken from the window lines it passes over would show.
        screenw = screenh = 77;
        if (!to_sylvor)
            screenw = screenh = 0;
        crcsutil::read_default();
        EXPECT_TRUE(errors().empty()) << w.lines;
        const OptionSet read = current_options();
        const int before[] = {written.idt,   written.itn,   written.rdt,   written.ind,   written.krb,
                              written.isb,   written.sfo,   written.poo,   written.src,   written.trc,
                              written.gtr,   written.tst,   written.bfc,   written.idb,   written.jrb,
                              written.rft,   written.cft,   written.srcno, written.sfono, written.rdtno,
                              written.gtrno, written.ignor, written.cdsp};
        const int after[] = {read.idt,   read.itn,   read.rdt,   read.ind,   read.krb, read.isb,
                             read.sfo,   read.poo,   read.src,   read.trc,   read.gtr, read.tst,
                             read.bfc,   read.idb,   read.jrb,   read.rft,   read.cft, read.srcno,
                             read.sfono, read.rdtno, read.gtrno, read.ignor, read.cdsp};
        for (std::size_t j = 0; j < std::size(before); ++j)
            EXPECT_EQ(after[j], before[j]) << w.lines << " value " << j;
        for (int r = 1; r <= kLineStyles; ++r)
            EXPECT_EQ(line_style_text_of(lins(r)), line_style_text_of(styles(r)))
                << w.lines << " style " << r;
        EXPECT_EQ(screenw, w.width) << w.lines;
        EXPECT_EQ(screenh, w.height) << w.lines;

        // Saved again, the file takes the reader's layout.
        crcsutil::write_default();
        EXPECT_EQ(lines_of(crcsutil::kDefaultFile).size(), to_sylvor ? 129u : 127u) << w.lines;
    }
}

TEST_F(OptionsFile, AnyOtherLineCountIsReadInTheRunningProgramsLayout) {
    using namespace detdata;
    core::set_program(core::Program::sylvor);
    reset_options();
    sample_values();
    screenw = 1400, screenh = 900;
    crcsutil::write_default();
    auto l = lines_of(crcsutil::kDefaultFile);
    l.pop_back(); // 128 lines: Sylvor's layout, its last line style missing
    std::string s;
    for (const auto& x : l)
        s += x + "\n";
    fixtures::write_file(crcsutil::kDefaultFile, s);
    screenw = screenh = 0;
    // One key for the one error box that the missing last line brings. That none is pending
    // afterwards shows the box did wait and took it.
    gfx::test::keys(" ");
    crcsutil::read_default();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(screenw, 1400);
    EXPECT_EQ(screenh, 900);
    EXPECT_EQ(tst, 6);
    EXPECT_EQ(errors().size(), 1u); // the missing line style
}

// A read must also refresh what the screens show: captions, shown flags and message 12 have to
// agree with the codes just read, and the settings that are not in the file return to their start
// values.
TEST_F(OptionsFile, ReadPutsTheOptionsOnTheButtons) {
    using namespace detdata;
    sample_values();
    crcsutil::write_default();
    // None of these is stored in the file. The odd values set here and on the next line must give
    // way to the start values, for example "work" and "crns" for the first two names, and 100 and
    // -66 for idtsl and idtsn.
    dirc = "elsewhere", namc = "x", dirr = "y", namr = "z";
    append = 2, idtsl = 5, idtsn = -5, sccc = 31, oocol = 0;
    // The ranges are kept by the read and only turned into captions, so they test the widths:
    // -1200 fills the five columns of button 83, while 12345 does not fit the four of button 84
    // and shows as "****".
    rdfy = 1, rdly = 250, cdfy = -1200, cdly = 12345, tdfy = 1850, tdly = 1990;
    crcsutil::read_default();
    const std::vector<std::pair<int, std::string>> want = {
        {1, "Adaptive Power"},
        {2, "PO off"},
        {3, "Residuals"},
        {4, "Robust Mean"},
        {5, "HF Stabilise"},
        {8, "Sig Free Off"},
        {9, "Splin 50% N"},
        {10, "Multi RCS"},
        {11, "Age+Diam RCS"},
        {12, "Ring Trans"},
        {19, "Pith Year"},
        {209, "Pith Year"},
        {18, "CRN Mn=1.0"},
        {7, "Normal CRN"},
        {6, "ARS Chron"},
        {16, "   7"},
        {20, "  25"},
        {21, "   4"},
        {13, " -45"},
        {17, " 120"},
        {205, "Compact Data"},
        {200, "Column Format"},
        {51, " 100"},
        {52, " -66"},
        {81, "   1"},
        {82, " 250"},
        {83, "-1200"},
        {84, "****"},
        {85, "  35"},
        {86, " 1850"},
        {87, " 1990"},
        {190, "Turn Buttons on/off"},
        {202, "work"},
        {203, "crns"},
        {207, "work"},
        {208, "rawdata"},
        {201, "Append"},
        {88, "On"},
        {89, "Off"},
        {188, "Off"},
        {68, "On"},
        {69, "Off"},
        {80, "On"},
    };
    // Captions are stored filled with blanks to 60 characters, so the wanted text is padded before
    // comparing; leading blanks come from right-aligned numbers.
    for (const auto& [k, text] : want)
        EXPECT_EQ(b(k).label, core::pad(text, 60)) << "button " << k;
    // The extension follows the format code cft: 2 gives ".col" here, and the standard 1 gives
    // ".crn".
    EXPECT_EQ(mtext(12), core::pad(".col", 60));
    EXPECT_EQ(idtsl, 100);
    EXPECT_EQ(idtsn, -66);
    EXPECT_EQ(append, 1);
    EXPECT_EQ(sccc, 1);
    EXPECT_EQ(oocol, 1);
    EXPECT_EQ(dirc, "work");
    EXPECT_EQ(namr, "rawdata");
    for (int k : {1, 2, 3, 8, 9, 11})
        EXPECT_EQ(b(k).on, 1) << k;
}

// Buttons that mean nothing under the current codes are hidden. In these cases 12, 16 and 35 need
// src above 1, 17 needs gtr above 1 as well, 20 needs sfo 2, and 13 is shown for rdt 6 and 7 but
// not for 1 and 5.
TEST_F(OptionsFile, ShownFlagsFollowTheCodes) {
    using namespace detdata;
    // src, gtr, sfo, rdt -> shown flags of buttons 12, 16, 17, 35, 20, 13
    struct Case {
        int src, gtr, sfo, rdt;
        int b12, b16, b17, b35, b20, b13;
    };
    const Case cases[] = {
        {1, 2, 1, 1, 0, 0, 0, 0, 0, 0}, // one curve: its buttons hidden, whatever gtr
        {2, 1, 2, 6, 1, 1, 0, 1, 1, 1}, // several curves without adjustment: no transform length
        {2, 2, 1, 7, 1, 1, 1, 1, 0, 1},
        {3, 3, 2, 5, 1, 1, 1, 1, 1, 0}, // curves chosen per tree
    };
    for (const auto& c : cases) {
        sample_values();
        src = c.src, gtr = c.gtr, sfo = c.sfo, rdt = c.rdt;
        // The codes reach the read through the file, so the flags are checked against what was
        // read and not against what happened to be in memory.
        crcsutil::write_default();
        for (int k : {12, 16, 17, 35, 20, 13})
            b(k).on = 1 - b(k).on; // flags the read must set whatever they were
        crcsutil::read_default();
        SCOPED_TRACE("src " + std::to_string(c.src) + " gtr " + std::to_string(c.gtr));
        EXPECT_EQ(b(12).on, c.b12);
        EXPECT_EQ(b(16).on, c.b16);
        EXPECT_EQ(b(17).on, c.b17);
        EXPECT_EQ(b(35).on, c.b35);
        EXPECT_EQ(b(20).on, c.b20);
        EXPECT_EQ(b(13).on, c.b13);
    }
}

TEST_F(OptionsFile, BlankFieldsReadAsZeroAndUnknownCodesTakeTheirStandardValue) {
    using namespace detdata;
    // A blank count reads 0 without an error box; a blank code (0) and codes beyond their tables
    // take their standard values silently; idt keeps any value (its label always exists).
    write_with_line(17, "    Number of RCS curves (SRCNO)");
    auto l = lines_of(crcsutil::kDefaultFile);
    l[2] = "";                          // itn blank
    l[12] = " 12  Whatever (TST)";      // tst beyond 7
    l[1] = "150  Splin 50% Var  (IDT)"; // idt a spline stiffness
    l[13] = " -3";                      // bfc below 1
    l[22] = "  9";                      // cft beyond 2
    std::string s;
    for (const auto& x : l)
        s += x + "\n";
    fixtures::write_file(crcsutil::kDefaultFile, s);
    crcsutil::read_default();
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(srcno, 0);
    EXPECT_EQ(itn, 1);
    EXPECT_EQ(tst, 4);
    EXPECT_EQ(bfc, 1);
    EXPECT_EQ(cft, 1);
    EXPECT_EQ(idt, 150);
    EXPECT_EQ(rdt, 7); // the others as written
    EXPECT_EQ(b(1).label, core::pad("No Transform", 60));
    EXPECT_EQ(b(19).label, core::pad("Growth Rate", 60));
    EXPECT_EQ(mtext(12), core::pad(".crn", 60));
    // Saving again shows that a replaced code is written with its own label: the unknown 12 comes
    // back as 4 with "Growth Rate", while the idt of 150 keeps its number and its spline label.
    crcsutil::write_default();
    EXPECT_EQ(lines_of(crcsutil::kDefaultFile)[1], "150  Splin 50% Var  (IDT)");
    EXPECT_EQ(lines_of(crcsutil::kDefaultFile)[12], "  4  Growth Rate    (TST)");
}

// A code can be valid in one program and unknown in the other. It must be checked against the
// running program's tables, or a caption would be looked up beyond their end.
TEST_F(OptionsFile, CodesOutsideTheRunningProgramsTablesAreReplaced) {
    using namespace detdata;
    sample_values();
    gtr = 4, bfc = 5; // Kesta's best-fit codes
    crcsutil::write_default();
    core::set_program(core::Program::sylvor);
    reset_options();
    // Sylvor's file has the window lines: write Kesta's lines after them.
    auto l = lines_of(crcsutil::kDefaultFile);
    l.insert(l.begin() + 1, {"1200 = Screen width", " 900 = Screen height"});
    std::string s;
    for (const auto& x : l)
        s += x + "\n";
    fixtures::write_file(crcsutil::kDefaultFile, s);
    crcsutil::read_default();
    EXPECT_EQ(gtr, 1);
    EXPECT_EQ(bfc, 1);
    EXPECT_EQ(screenw, 1200);
    EXPECT_EQ(b(12).label, core::pad("No Adjust", 60));
    EXPECT_EQ(b(18).label, core::pad("Mean trees", 60));
}

// A value too wide for its columns must neither be lost nor disturb its neighbours. "999999"
// starts in column 1 and runs past the four-column field; stopping at column 4 would give 9999. In
// "9999  Splin" the blank in column 5 ends the number.
TEST_F(OptionsFile, EveryValueTheMenusAcceptReadsBack) {
    using namespace detdata;
    // Extremes of what the menus take (six typed digits with a sign for the counts without an
    // upper bound and for Kesta's typed spline stiffnesses), with the line each is written on.
    struct Case {
        // Points at the global under test, so one loop can set, scramble and compare any of the
        // options.
        int* var;
        int value;
        int line;
        const char* text; // the line as written
    };
    const Case cases[] = {
        {&idt, -100, 2, "-100  Splin 50% -N   (IDT)"},
        {&idt, -999, 2, "-999  Splin 50% -N   (IDT)"},
        {&idt, 9999, 2, "9999  Splin 50% Var  (IDT)"},
        {&idt, 999999, 2, "999999  Splin 50% Var  (IDT)"},
        {&idt, -999999, 2, "-999999  Splin 50% -N   (IDT)"},
        {&rdtno, -100, 19, "-100  Spline Stiffness     (RDTNO)"},
        {&rdtno, -999, 19, "-999  Spline Stiffness     (RDTNO)"},
        {&rdtno, 999, 19, "999  Spline Stiffness     (RDTNO)"},
        {&sfono, 999999, 18, "999999  Max SF iterations    (SFONO)"},
        {&ignor, 999999, 21, "999999  Ignore 1st n rings   (IGNOR)"},
        {&gtrno, 4700, 20, "4700  Transform Ring Age   (GTRNO)"},
        {&cdsp, 1000, 24, "1000  Display Spline Length"},
        {&cdsp, 9999, 24, "9999  Display Spline Length"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sample_values();
        *c.var = c.value;
        crcsutil::write_default();
        EXPECT_EQ(lines_of(crcsutil::kDefaultFile)[static_cast<std::size_t>(c.line - 1)], c.text);
        *c.var = 1;
        rft = cft = 1;
        crcsutil::read_default();
        EXPECT_EQ(*c.var, c.value);
        EXPECT_EQ(rft, 3); // the lines after it read as before
        EXPECT_EQ(cft, 2);
        EXPECT_TRUE(errors().empty());
    }
}

// Lines that do not read take their standard values and are said once: the first line and how
// many more, no error box per line.
TEST_F(OptionsFile, LinesThatDoNotReadTakeTheirStandardValueInOneMessage) {
    using namespace detdata;
    sample_values();
    crcsutil::write_default();
    auto l = lines_of(crcsutil::kDefaultFile);
    l[18] = "***  Spline Stiffness     (RDTNO)"; // as an earlier writer put a value too wide
    l[23] = " 1x  Display Spline Length";
    // A line style whose switch is neither T nor F, and one with a thickness that is no number.
    l[28] = "Y  1  0 15  record 4"; // line 25 + r holds record r
    l[29] = "T 1x  0 15  record 5";
    std::string s;
    for (const auto& x : l)
        s += x + "\n";
    fixtures::write_file(crcsutil::kDefaultFile, s);
    rdtno = 1, cdsp = 40;
    // The old contents of the two records must not survive: a line that fails gives its record the
    // whole first-start style, not a mixture of old and new fields.
    lins(4) = lins(5) = {true, 7, 6, 5, "kept"};
    testsupport::HookLog m;
    crcsutil::read_default();
    EXPECT_EQ(m.said, std::vector<std::string>{
                          "RCSdefault.fil line 19 and 3 more lines do not read - standard values taken"});
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(rdtno, 60);
    EXPECT_EQ(cdsp, 40);
    EXPECT_EQ(srcno, 7);
    EXPECT_EQ(line_style_text_of(lins(4)), "T1,2,2,RCS Stand. Dev.");
    EXPECT_EQ(line_style_text_of(lins(5)), "F1,1,5,RCS Stan. Error");
    // The record after the two bad ones still comes from its own line, so a failed line uses up
    // exactly one line of the file.
    EXPECT_EQ(lins(6).label, "line 6");
}

// A garbled file: every value and style line fails (125 in Kesta's layout, 127 in Sylvor's with
// the window lines); one message, every value standard. A single bad line is named alone.
TEST_F(OptionsFile, AGarbledFileGivesOneMessageAndTheStandardValues) {
    using namespace detdata;
    struct Case {
        core::Program prog;
        int lines;
        const char* said;
    } cases[] = {
        {core::Program::kesta, 127,
         "RCSdefault.fil line 2 and 124 more lines do not read - standard values taken"},
        {core::Program::sylvor, 129,
         "RCSdefault.fil line 2 and 126 more lines do not read - standard values taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        core::set_program(c.prog);
        reset_options();
        std::string s = "title\n";
        for (int n = 2; n <= c.lines; ++n)
            s += n == c.lines - 102 ? "PLOTTING OPTIONS\n" : "x@#! garbled %s\n";
        fixtures::write_file(crcsutil::kDefaultFile, s);
        // 3 is the standard value of none of these four, so each has to be set by the read to
        // pass.
        idt = itn = rdtno = cdsp = 3;
        screenw = 77;
        lins(2) = {false, 9, 9, 9, "scrambled"};
        testsupport::HookLog m;
        crcsutil::read_default();
        EXPECT_EQ(m.said, std::vector<std::string>{c.said});
        EXPECT_TRUE(errors().empty());
        EXPECT_EQ(std::tuple(idt, itn, rdtno, cdsp), std::tuple(-2, 1, 60, 40));
        EXPECT_EQ(line_style_text_of(lins(2)), "T2,0,1,Mean RCS curve");
        if (c.prog == core::Program::sylvor) {
            EXPECT_EQ(screenw, 0);
        }
    }
    core::set_program(core::Program::kesta);
    reset_options();
    write_with_line(5, "abc  garbled");
    testsupport::HookLog m;
    crcsutil::read_default();
    EXPECT_EQ(m.said, std::vector<std::string>{"RCSdefault.fil line 5 does not read - standard value taken"});
    EXPECT_EQ(detdata::ind, 1);
}

// Lines that do not read are said once for a state of the file: read again unchanged (at every
// Detrend) they are not said again; once the file changes, its lines are said anew.
TEST_F(OptionsFile, LinesThatDoNotReadAreSaidOncePerStateOfTheFile) {
    write_with_line(5, "abc  garbled");
    const std::string one = "RCSdefault.fil line 5 does not read - standard value taken";
    const std::string two = "RCSdefault.fil line 5 and 1 more line do not read - standard values taken";
    struct Step {
        const char* what;
        int second_bad; // another line spoilt before the read (0: the file left as it is)
        std::vector<std::string> said;
    };
    const Step steps[] = {
        {"first read", 0, {one}},
        {"read again", 0, {}},
        {"a second bad line", 7, {two}},
        {"read again after it", 0, {}},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        if (st.second_bad != 0) {
            auto l = lines_of(crcsutil::kDefaultFile);
            l[static_cast<std::size_t>(st.second_bad - 1)] = "zz  garbled too";
            std::string s;
            for (const auto& x : l)
                s += x + "\n";
            fixtures::write_file(crcsutil::kDefaultFile, s);
        }
        // A fresh log for each step, so it holds the messages of this read alone and an empty list
        // means that nothing was said.
        testsupport::HookLog m;
        crcsutil::read_default();
        EXPECT_EQ(m.said, st.said);
        EXPECT_EQ(detdata::ind, 1); // the standard value, said or not
    }
}

TEST_F(OptionsFile, AFileThatEndsEarlyShowsOneMessageAndStandardValuesForTheRest) {
    using namespace detdata;
    // The value lines in file order with their standard values.
    int* const vars[] = {&idt, &itn, &rdt, &ind,   &krb,   &isb,   &sfo,   &poo,   &src, &trc, &gtr, &tst,
                         &bfc, &idb, &jrb, &srcno, &sfono, &rdtno, &gtrno, &ignor, &rft, &cft, &cdsp};
    // Same order as vars, and both follow the file, where the counts come before the two formats.
    // Entry j belongs to line j + 2 of Kesta's layout, which the comparison below relies on.
    const int standard[] = {-2, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 4, 1, 1, 1, 1, 10, 60, 50, 0, 1, 1, 40};
    struct Case {
        core::Program prog;
        std::size_t kept;  // lines left of the written file
        const char* label; // of the one error box
    };
    const Case cases[] = {
        {core::Program::kesta, 0, "Read Head"},           {core::Program::kesta, 1, "Read idt"},
        {core::Program::kesta, 10, "Read trc"},           {core::Program::kesta, 24, "Read Head"},
        {core::Program::kesta, 75, "Read Line"},          {core::Program::sylvor, 0, "Read Head"},
        {core::Program::sylvor, 2, "Read screen height"},
    };
    for (const auto& c : cases) {
        const bool sylvor = c.prog == core::Program::sylvor;
        SCOPED_TRACE(std::to_string(c.kept) + (sylvor ? " lines, Sylvor" : " lines, Kesta"));
        core::set_program(c.prog);
        reset_options();
        sample_values();
        screenw = 1500, screenh = 1000;
        crcsutil::write_default();
        const auto written = lins;
        int values[std::size(vars)];
        // Taken before the scrambling, as the values expected for lines that survive the cut.
        for (std::size_t j = 0; j < std::size(vars); ++j)
            values[j] = *vars[j];
        auto l = lines_of(crcsutil::kDefaultFile);
        l.resize(c.kept);
        std::string s;
        for (const auto& x : l)
            s += x + "\n";
        fixtures::write_file(crcsutil::kDefaultFile, s);
        screenw = screenh = 77;
        // 3 is not a standard value of any of these options, so a missing line whose option is
        // left alone is caught.
        for (int* v : vars)
            *v = 3;
        for (int r = 1; r <= kLineStyles; ++r)
            lins(r) = {true, 9, 9, 9, "scrambled"};

        gfx::test::clear_script();
        // The page is cleared so that the box of the case before is not counted again, and exactly
        // one key is queued: a second box would find none.
        gfx::erase();
        gfx::test::keys(" ");
        crcsutil::read_default();
        const auto e = errors();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_TRUE(e[0].text.starts_with(std::string(c.label) + " RCSdefault.fil fail err =")) << e[0].text;
        EXPECT_EQ(gfx::test::pending(), 0);

        // Kesta's line n holds value n - 2 and record n - 25; Sylvor's two lines lower.
        const int shift = sylvor ? 2 : 0;
        // The number of kept lines in Kesta's numbering, so that one formula serves both layouts.
        // Sylvor with 2 lines gives 0: the title and the width are there, but no option is.
        const int present = static_cast<int>(c.kept) - shift;
        if (sylvor) {
            EXPECT_EQ(screenw, c.kept >= 2 ? 1500 : 0);
            EXPECT_EQ(screenh, c.kept >= 3 ? 1000 : 0);
        }
        for (std::size_t j = 0; j < std::size(vars); ++j)
            EXPECT_EQ(*vars[j], static_cast<int>(j) + 2 <= present ? values[j] : standard[j])
                << "value " << j;
        for (int r = 1; r + 25 <= present; ++r)
            EXPECT_EQ(line_style_text_of(lins(r)), line_style_text_of(written(r))) << r;
        if (present < 27) {
            EXPECT_EQ(line_style_text_of(lins(2)), "T2,0,1,Mean RCS curve");
        }
        EXPECT_EQ(line_style_text_of(lins(73)), "F1,2,5,CRN 4 S.Dev");
        EXPECT_EQ(line_style_text_of(lins(102)), "F1,2,11,CRN 11 Spare");
        EXPECT_EQ(journal, present >= 26 ? 1 : 0);
    }
}

// Missing even after the first start's write (a folder that cannot be written): one message,
// and the same values as a file that ends at once; the program goes on.
TEST_F(OptionsFile, AMissingFileIsSaidAndTakesTheStandardValues) {
    using namespace detdata;
    auto scramble = [] {
        idt = itn = rdt = srcno = sfono = rdtno = cdsp = 3;
        for (int r = 1; r <= kLineStyles; ++r)
            lins(r) = {true, 9, 9, 9, "scrambled"};
    };
    // The empty file is read first to give the reference values. The missing file must then lead
    // to the same options and the same 102 styles.
    fixtures::write_file(crcsutil::kDefaultFile, "");
    scramble();
    gfx::test::keys(" ");
    crcsutil::read_default();
    const auto options = std::tuple{idt, itn, rdt, srcno, sfono, rdtno, cdsp};
    const auto styles = lins;
    EXPECT_EQ(options, std::tuple(-2, 1, 1, 1, 10, 60, 40));

    std::filesystem::remove(crcsutil::kDefaultFile);
    // Scrambled again, since the first read has just left the expected values in place and a
    // second read that did nothing would pass.
    scramble();
    gfx::erase();
    gfx::test::keys(" ");
    EXPECT_NO_THROW(crcsutil::read_default());
    EXPECT_NE(gfx::test::find_text("'RCSdefault.fil' - Does not exist - hit key to continue"), nullptr);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(std::tuple(idt, itn, rdt, srcno, sfono, rdtno, cdsp), options);
    for (int r = 1; r <= kLineStyles; ++r)
        EXPECT_TRUE(lins(r) == styles(r)) << r;
}

// det_default treats idt differently from the other options: it keeps a value that names a method
// and replaces the rest. Of the values tried, -1, -4, -9, 8 and 9 become -2, while 0, 7, -3 and
// the stiffnesses 10, 100, -10 and -66 stay.
TEST_F(OptionsFile, StandardValues) {
    using namespace detdata;
    struct Case {
        int idt, want;
    };
    const Case cases[] = {{-2, -2}, {-1, -2}, {8, -2},  {9, -2},    {-9, -2},   {-4, -2},  {-3, -3},
                          {0, 0},   {7, 7},   {10, 10}, {100, 100}, {-66, -66}, {-10, -10}};
    for (const auto& c : cases) {
        idt = c.idt;
        crcsutil::det_default();
        EXPECT_EQ(idt, c.want) << c.idt;
    }
    const int got[] = {itn, rdt, ind, krb,   isb,   sfo,   poo,   src,   trc, gtr, tst,
                       bfc, idb, jrb, srcno, sfono, rdtno, gtrno, ignor, cft, rft};
    const int want[] = {1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 4, 1, 1, 1, 1, 10, 60, 50, 0, 1, 1};
    for (std::size_t j = 0; j < std::size(want); ++j)
        EXPECT_EQ(got[j], want[j]) << j;
}

TEST_F(OptionsFile, AFirstStartWritesStandardValuesAndUsableLineStyles) {
    using namespace detdata;
    for (auto prog : {core::Program::kesta, core::Program::sylvor}) {
        core::set_program(prog);
        reset_options();
        reset_settings();
        crcsutil::write_first_default();
        // Without this reset the values left in memory by the first write would satisfy the checks
        // even if the file were wrong.
        reset_options();
        crcsutil::read_default();
        EXPECT_TRUE(errors().empty());
        EXPECT_EQ(idt, -2);
        EXPECT_EQ(tst, 4);
        EXPECT_EQ(sfono, 10);
        // Every code line carries a label of its table.
        const auto l = lines_of(crcsutil::kDefaultFile);
        // Sylvor's window lines move the 15 code lines from 2-16 to 4-18. Their labels begin in
        // column 6, after three columns of code and two blanks, and are 14 characters long.
        const int first = prog == core::Program::sylvor ? 4 : 2;
        for (int n = first; n < first + 15; ++n)
            EXPECT_NE(core::sub(l[static_cast<std::size_t>(n - 1)], 6, 14), std::string(14, ' ')) << n;
        // The screens' lines on (journal off), every colour one of the colour table.
        EXPECT_EQ(journal, 0);
        for (int r = 2; r <= 14; ++r)
            EXPECT_FALSE(lins(r).label.empty()) << r;
        for (int r : {2, 3, 7, 10, 11, 12, 13, 14})
            EXPECT_TRUE(lins(r).on) << r;
        // A style needs a colour from the table's 16 entries and a thickness of at least 1, or its
        // line could not be seen on a first start.
        for (int r = 1; r <= kLineStyles; ++r) {
            bool known = false;
            for (int c = 1; c <= 16; ++c)
                known = known || lins(r).colour == lcol(c);
            EXPECT_TRUE(known) << r;
            EXPECT_GE(lins(r).thickness, 1) << r;
        }
        if (prog == core::Program::sylvor) {
            // A first start stores a real size, unlike the 0 by 0 that stands for a missing window
            // line.
            EXPECT_EQ(screenw, 1188);
            EXPECT_EQ(screenh, 840);
        }
    }
}

} // namespace

// One rule for the smoothed chronologies' stiffness in both programs' fields: within the spline's
// limits (5 to 9999 years) a stiffness is taken and kept through rebuilds; outside them it is
// refused, said with the range, and the stiffness in force kept.
TEST_F(OptionsFile, StiffnessTypedByOneRuleInBothPrograms) {
    using namespace detdata;
    // No menu is drawn in this test, so the field is given its place and its shown flag by hand.
    auto& field = b(85);
    field.x1 = 500, field.y1 = 500, field.x2 = 900, field.y2 = 545, field.on = 1;
    struct Case {
        // The typed digits end with "\r". The two refused numbers, just outside the limits at 4
        // and 10000, have a blank queued as well, because a message is shown there.
        const char* keys;
        int want;
        const char* said;
    } const cases[] = {
        {"4\r ", 40, "Stiffness 5 to 9999 years: 4 not taken"},
        {"5\r", 5, ""},
        {"9999\r", 9999, ""},
        {"10000\r ", 40, "Stiffness 5 to 9999 years: 10000 not taken"},
    };
    for (const core::Program p : {core::Program::kesta, core::Program::sylvor})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p == core::Program::kesta ? "Kesta " : "Sylvor ") + c.keys);
            core::set_program(p);
            // Set again for every case, since a number that is taken changes both the stiffness
            // and the chosen flag and would hide whether the next refusal kept the value in force.
            cdsp = 40;
            crcsutil::data.cdsp_chosen = false;
            gfx::test::clear_script();
            gfx::test::keys(c.keys);
            testsupport::Heard heard;
            // An empty wanted message marks the cases that are taken, so the same test gives the
            // expected return value here and the expected flag below.
            EXPECT_EQ(crcsutil::type_stiffness(85, "Stiffness"), *c.said == 0);
            EXPECT_EQ(cdsp, c.want);
            EXPECT_EQ(crcsutil::data.cdsp_chosen, *c.said == 0);
            EXPECT_EQ(heard.said(),
                      *c.said != 0 ? std::vector<std::string>{c.said} : std::vector<std::string>{});
        }
}
