// The figure sets' demo data: every file reads whole with the system's readers, the relations the
// studies rely on hold, a rerun gives the same bytes, the committed demo/sets/ is a fresh
// generation, and the test tree of testing/sets_root.h resolves the studies' paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/demo_sets.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "tools/demosets.h"
#include "utils/climate.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

std::string ds_slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> demosets_lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> r;
    for (std::string l; std::getline(in, l);)
        r.push_back(l);
    return r;
}

// Files under a folder, relative, sorted.
std::vector<std::string> files_of(const fs::path& root) {
    std::vector<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            r.push_back(fs::relative(e.path(), root).generic_string());
    std::sort(r.begin(), r.end());
    return r;
}

double ds_pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double sa = 0, sb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sa += a[i];
        sb += b[i];
    }
    const double ma = sa / n, mb = sb / n;
    double q = 0, qa = 0, qb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        q += (a[i] - ma) * (b[i] - mb);
        qa += (a[i] - ma) * (a[i] - ma);
        qb += (b[i] - mb) * (b[i] - mb);
    }
    return q / std::sqrt(qa * qb);
}

// One series as read back.
using DemosetsRead = testsupport::ReadSeries;

// Raw files, what they hold and the rings they leave unmeasured. A long set begins in 350 and
// ends in 2010; `last` is the latest last year of the file, or with `within` a bound: the
// series lie within 1450 to `last`.
struct RawFile {
    const char* path;
    int series, last, missing;
    bool long_set, within = false;
};
const RawFile kRaw[] = {
    {"raw/torn/S88.mxd", 65, 2010, 2, true},
    {"raw/torn/S88.raw", 65, 2010, 0, true},
    {"raw/torn/G08o.mxd", 20, 2008, 0, false},
    {"raw/torn/G08o.raw", 20, 2008, 0, false},
    {"raw/torn/G08y.mxd", 16, 2008, 0, false},
    {"raw/torn/G08y.raw", 16, 2008, 0, false},
    {"raw/torn/G08oA.mxd", 20, 2008, 0, false},
    {"raw/torn/G08oA.raw", 20, 2008, 0, false},
    {"raw/torn/G08yA.mxd", 16, 2008, 0, false},
    {"raw/torn/G08yA.raw", 16, 2008, 0, false},
    {"raw/torn/G12o.mxd", 15, 2010, 0, false},
    {"raw/torn/G12o.raw", 15, 2010, 0, false},
    {"raw/torn/G12y.mxd", 14, 2010, 0, false},
    {"raw/torn/G12y.raw", 14, 2010, 0, false},
    {"raw/torn/G11o.mxd", 15, 2008, 1, false},
    {"raw/torn/G11y.mxd", 14, 2008, 0, false},
    {"raw/torn/G11oA.mxd", 15, 2008, 1, false},
    {"raw/torn/G11yA.mxd", 14, 2008, 0, false},
    {"raw/torn/G1112o.mxd", 30, 2010, 1, false},
    {"raw/torn/G1112y.mxd", 28, 2010, 0, false},
    {"raw/torn/G1112oA.mxd", 30, 2010, 1, false},
    {"raw/torn/G1112yA.mxd", 28, 2010, 0, false},
    {"raw/torn/S88G08.mxd", 101, 2010, 2, true},
    {"raw/torn/S88G08A.mxd", 101, 2010, 2, true},
    {"raw/torn/S88G1112A.mxd", 123, 2010, 3, true},
    {"raw/torn/G08trw.raw", 101, 2010, 0, true},
    {"raw/torn/S88G0812.raw", 130, 2010, 0, true},
    {"raw/torn/alltrw.raw", 650, 2010, 1, true},
    {"raw/bodgepith.raw", 80, 2010, 0, true},
    {"raw/torn/supp/G08o15.mxd", 15, 2008, 0, false},
    {"raw/torn/supp/G08y14.mxd", 14, 2008, 0, false},
    {"raw/torn/supp/G08oA15.mxd", 15, 2008, 0, false},
    {"raw/torn/supp/G08yA14.mxd", 14, 2008, 0, false},
    {"treerings/morvane/vax_raw/Raw2/faindexra.raw", 40, 2005, 0, false, true},
    {"treerings/morvane/vax_raw/Extra/turku.raw", 24, 2005, 0, false, true},
    {"raw/tthh/tthh_allm.raw", 84, 1999, 0, false},
    {"raw/tthh/tthh_all.raw", 168, 1999, 0, false},
    {"raw/tthh/tthh.raw", 84, 1999, 0, false},
    {"raw/tthh/tthh_orig.raw", 40, 1985, 0, false},
    {"raw/tthh/tthh_upda.raw", 44, 1999, 0, false},
    {"raw/finnmrg.raw", 28, 2010, 0, false},
    {"raw/tornend.raw", 40, 1994, 0, false}, // Network: the age-band data set
    {"raw/RCS/finn100.raw", 7, 2010, 0, false},
    {"raw/RCS/finn150.raw", 10, 2010, 0, false},
    {"raw/RCS/finn200.raw", 14, 2010, 0, false},
    {"raw/RCS/finn250.raw", 17, 2010, 0, false},
    {"raw/RCS/finn300.raw", 20, 2010, 0, false},
    {"raw/RCS/finn350.raw", 24, 2010, 0, false},
    {"raw/bax_oak/histhigh.raw", 8, 1790, 1, false},
    {"raw/bax_oak/histlow.raw", 8, 1800, 0, false},
    {"raw/bax_oak/livhigh.raw", 6, 2009, 0, false},
    {"raw/bax_oak/livlow.raw", 6, 2009, 0, false},
    {"a/b/work/holt.raw", 6, 2000, 0, false},
    {"a/b/work/swan.raw", 6, 2000, 0, false},
    {"treerings/wsl/lot1.raw", 6, 2000, 0, false},
    {"a/b/Obzrel/obz1.raw", 6, 1990, 0, false},
    {"raw/div/Obzrel/kqlcm.raw", 16, 2005, 0, false},
    {"a/b/slow_sit.raw", 12, 2009, 0, false},
    {"raw/torn/torn-liv.raw", 78, 2010, 0, false},
    {"raw/EAoak/bli.raw", 4, 1494, 0, false},
    {"raw/EAoak/fel.raw", 4, 1498, 0, false},
    {"raw/EAoak/fox.raw", 4, 1806, 4, false},
    {"raw/EAoak/het.raw", 4, 1568, 0, false},
    {"raw/EAoak/hev.raw", 4, 1581, 0, false},
    {"raw/EAoak/san.raw", 4, 1615, 0, false},
    {"raw/EAoak/cam.raw", 4, 1608, 0, false},
    {"raw/EAoak/cas.raw", 4, 1636, 0, false},
    {"raw/EAoak/nor.raw", 4, 1682, 0, false},
    {"raw/EAoak/otl.raw", 4, 1688, 0, false},
    {"raw/EAoak/pas.raw", 4, 1717, 0, false},
    {"raw/EAoak/pet.raw", 4, 1757, 0, false},
    {"raw/EAoak/bab.raw", 4, 1750, 0, false},
    {"raw/EAoak/kin.raw", 4, 1812, 0, false},
    {"raw/EAoak/new.raw", 4, 1843, 0, false},
    {"raw/EAoak/fel2.raw", 4, 1862, 0, false},
    {"raw/EAoak/oxb.raw", 4, 1882, 0, false},
    {"raw/EAoak/den.raw", 4, 1908, 0, false},
    {"raw/EAoak/bal.raw", 4, 1917, 0, false},
    {"raw/EAoak/bra.raw", 4, 1981, 0, false},
    {"raw/EAoak/ely.raw", 4, 1969, 0, false},
    {"raw/EAoak/other.raw", 4, 2000, 0, false},
    {"raw/EAoak/eastanglia.raw", 4, 2000, 0, false},
    {"raw/euroak/germ1000.raw", 103, 2000, 0, false},
    {"raw/scan/scand.raw", 40, 2006, 0, false, true},
    {"raw/advance.raw", 115, 1999, 0, false},
    {"raw/tornetrask.raw", 72, 1999, 0, false},
    {"raw/siberia/taimyr.raw", 30, 2000, 0, false, true},
};

// The Yamal and Polar Urals files: the layout a file is written in (told by its first line),
// the bounds of its first and last year, and which regional span has 4 or more series in every
// year (0: none).
struct YamalFile {
    const char* path;
    const char* layout; // "tucson", "compact" or "heidelberg"
    int first_lo, first_hi, last_lo, last_hi;
    int regional_from = 0;
};
const YamalFile kYamal[] = {
    {"raw/yam/yml-sub.rwl", "tucson", 1400, 1700, 1700, 1949},
    {"raw/yam/ccc.rwl", "tucson", 1400, 1800, 1996, 2006},
    {"raw/yam/hdt.rwl", "heidelberg", 1400, 1800, 1996, 2006},
    {"raw/yam/jahm.raw", "compact", 1400, 1800, 1996, 2006},
    {"raw/yam/pm0.rwl", "tucson", 1400, 1800, 1996, 2006},
    {"raw/yam/por.raw", "heidelberg", 1400, 1800, 1996, 2006},
    {"raw/yam/pvx.rwl", "compact", 1400, 1800, 1996, 2006},
    {"raw/yam/tnl.rwl", "tucson", 1400, 1800, 1996, 2006},
    {"raw/yam/yad.raw", "tucson", 1400, 1800, 1996, 2006},
    {"raw/yam/yx0.rwl", "compact", 1400, 1800, 1996, 2006},
    {"raw/yam/yml-old.raw", "heidelberg", 1400, 1800, 1850, 1949},
    {"raw/yam/khad.raw", "tucson", 1650, 1950, 1996, 2006},
    {"raw/yam/yml-all.raw", "tucson", -800, -800, 2006, 2006, -800},
    {"raw/yam/yamalad.raw", "tucson", -800, -800, 1958, 1996},
    {"raw/yam/yamal_all.raw", "tucson", -800, -800, 1997, 2002},
    {"raw/polar/polar.raw", "tucson", 850, 850, 2006, 2006, 850},
    {"raw/polar/polarxs.mxd", "tucson", 850, 850, 2006, 2006, 850},
    {"raw/polar/stem.rwl", "tucson", 795, 795, 1990, 1990},
    {"raw/polar/living.rwl", "tucson", 1700, 1700, 2012, 2012},
    // The Polar Urals groups, stem-only files and update sites.
    {"raw/polar/poula/pou_la_mod.raw", "tucson", 1601, 1601, 2005, 2005},
    {"raw/polar/poula/pou_la_mod.mxd", "tucson", 1601, 1601, 2005, 2005},
    {"raw/polar/poula/pou_la_sub.raw", "tucson", 700, 700, 1620, 1620},
    {"raw/polar/poula/pou_la_sub.mxd", "tucson", 700, 700, 1620, 1620},
    {"raw/polar/poula/polurula.raw", "tucson", 1601, 1601, 2005, 2005},
    {"raw/polar/poula/polurula.mxd", "tucson", 1601, 1601, 2005, 2005},
    {"raw/polar/poula/pou_la_stem.raw", "tucson", 1601, 1601, 2005, 2005},
    {"raw/polar/poula/pou_la_stem.mxd", "tucson", 1601, 1601, 2005, 2005},
    {"raw/polar/poula/polustem.raw", "tucson", 1601, 1700, 1900, 2005},
    {"raw/polar/poula/pou_la_modadj.mxd", "tucson", 1601, 1601, 2005, 2005},
    {"raw/polar/poula/polurulaxadj.mxd", "tucson", 700, 720, 2005, 2005},
    {"raw/polar/poula/pou_lam.raw", "tucson", 935, 935, 1990, 1990, 935},
    {"raw/polar/poula/pou_lam.mxd", "tucson", 935, 935, 1990, 1990, 935},
    {"raw/polar/purla/purlasim.raw", "tucson", 1601, 1601, 2005, 2005},
    {"raw/polar/purla/purlaxadj1.mxd", "tucson", 1601, 1601, 2005, 2005},
    {"raw/polar/purla/purlasi_scm.raw", "tucson", 1601, 1601, 2005, 2005},
    {"raw/polar/purla/purlaxadj2.mxd", "tucson", 1601, 1601, 2005, 2005},
    // The curve-choice files: each from its first year to its last.
    {"raw/div/Yelt2/DP21.raw", "tucson", 1800, 1800, 1940, 1940},
    {"raw/div/Yelt2/DP27.raw", "tucson", 1780, 1780, 1945, 1945},
    {"raw/div/Yelt2/DP30.raw", "tucson", 1820, 1820, 2010, 2010},
    {"raw/div/Yelt2/OC9.raw", "tucson", 1850, 1850, 2010, 2010},
    {"raw/div/Yelt2/OC10.raw", "tucson", 1830, 1830, 2008, 2008},
    {"raw/div/Yelt2/OC50.raw", "tucson", 1800, 1800, 2010, 2010},
    {"raw/div/Yelt2/OC52.raw", "tucson", 1860, 1860, 2010, 2010},
    {"raw/div/Yelt2/OC53.raw", "tucson", 1840, 1840, 2006, 2006},
    {"raw/div/Yelt2/OC54.raw", "tucson", 1810, 1810, 2010, 2010},
    {"raw/div/Yelt2/PC18.raw", "tucson", 1870, 1870, 2010, 2010},
    {"raw/div/Yelt2/TM1.raw", "tucson", 1790, 1790, 1948, 1948},
    {"raw/div/Yelt2/TM2.raw", "tucson", 1850, 1850, 2010, 2010},
    {"raw/div/Yelt2/DP23.raw", "tucson", 1820, 1820, 2010, 2010},
    {"raw/div/Yelt2/DP24.raw", "tucson", 1800, 1800, 2009, 2009},
    {"raw/div/Yelt2/DP25.raw", "tucson", 1860, 1860, 2010, 2010},
    {"raw/div/Yelt2/DP26.raw", "tucson", 1840, 1840, 2010, 2010},
    {"raw/div/Yelt2/DP31.raw", "tucson", 1830, 1830, 2010, 2010},
    {"raw/div/Yelt2/JC1.raw", "tucson", 1880, 1880, 2010, 2010},
    {"raw/div/Yelt2/OC2.raw", "tucson", 1820, 1820, 2010, 2010},
    {"raw/div/Yelt2/OC51.raw", "tucson", 1850, 1850, 2007, 2007},
    {"raw/div/Yelt2/PC17.raw", "tucson", 1800, 1800, 2010, 2010},
    {"raw/div/Yelt2/SC1.raw", "tucson", 1860, 1860, 2010, 2010},
    {"raw/div/Yelt2/TH1.raw", "tucson", 1935, 1935, 2010, 2010},
};

// A fresh generation, seed 1.
class DemoSets : public testsupport::DemoGeneration<demosets::write_all> {};

// The Polar Urals module's group, site and count files outside raw/ural/ (its own test).
const std::set<std::string> kUralsGroups = {"raw/polar/poula/poluroot.raw",
                                            "raw/polar/poula/poluroot.mxd",
                                            "raw/polar/poula/polustem.mxd",
                                            "raw/polar/poula/polurulax.raw",
                                            "raw/polar/poula/polurulax.mxd",
                                            "raw/polar/poula/poupolux.raw",
                                            "raw/polar/poula/poupolux.mxd",
                                            "raw/polar/purla/purlax.raw",
                                            "raw/polar/purla/purlax.mxd",
                                            "raw/polar/purla/purlasim.mxd",
                                            "raw/polar/purla/purlasi_scm.mxd",
                                            "raw/polar/poula/pou_la.raw",
                                            "raw/yam/yamaladm.raw",
                                            "raw/polar/spruce/pou_pc.raw",
                                            "raw/polar/spruce/pou_pcm.raw",
                                            "raw/polar/poula/pou_la_modc.raw",
                                            "raw/polar/poula/pou_la_subc.raw",
                                            "raw/polar/poula/larch.raw",
                                            "raw/polar/poula/larchm.raw"};

TEST_F(DemoSets, EveryRawFileReadsWholeWithItsPithFile) {
    std::set<std::string> listed;
    for (const RawFile& f : kRaw)
        listed.insert(f.path);
    for (const YamalFile& f : kYamal)
        listed.insert(f.path);
    for (const std::string& p : files_of(gen_ / "sets"))
        if ((p.ends_with(".raw") || p.ends_with(".mxd")) &&
            !p.starts_with("raw/bbb/") &&          // China: its own test
            !p.starts_with("treerings/ivrels/") && // Network: its own test
            !p.starts_with("raw/mxd/") &&          // Network: northern Europe, read by the set's browser run
            !p.starts_with("raw/ural/") && p != "raw/siberia/urals.raw" && // Polar Urals: its own test
            p != "raw/polar/polar.mxd" && p != "raw/polar/polarx.mxd" && p != "a/b/work/nscan.raw" &&
            p != "treerings/ivrels/tree.mxd" && !kUralsGroups.contains(p)) { // converter inputs
            EXPECT_TRUE(listed.contains(p) || p == "raw/torn/supp/swed1816.raw" || p == "clim/swetemp.raw")
                << p << " not described"; // the climate files: their own test
        }
    for (const RawFile& f : kRaw) {
        SCOPED_TRACE(f.path);
        const std::vector<DemosetsRead> s = read(f.path);
        ASSERT_EQ(static_cast<int>(s.size()), f.series);
        int last = -9999, first = 9999, missing = 0;
        for (const DemosetsRead& t : s) {
            last = std::max(last, t.ly);
            first = std::min(first, t.fy);
            missing += static_cast<int>(std::count(t.ok.begin(), t.ok.end(), 0));
            EXPECT_LT(t.pith, t.fy) << t.name;
            EXPECT_LE(t.ly - t.fy + 1, 620) << t.name;
        }
        if (f.within) {
            EXPECT_LE(last, f.last);
            EXPECT_GE(first, 1450);
        } else {
            EXPECT_EQ(last, f.last);
        }
        EXPECT_EQ(missing, f.missing);
        if (f.long_set) {
            EXPECT_EQ(first, 350);
        }
        // The pith years come from the pith file of the same stem: (A10,I6,...) a line a series.
        const std::string stem = std::string(f.path).substr(0, std::string(f.path).rfind('.') + 1);
        const auto pl = demosets_lines(at(stem + "pth"));
        ASSERT_EQ(pl.size(), s.size());
        for (std::size_t k = 0; k < s.size(); ++k) {
            EXPECT_EQ(core::rtrim(pl[k].substr(0, 10)), s[k].name);
            EXPECT_EQ(std::stoi(pl[k].substr(10, 6)), s[k].pith) << s[k].name;
        }
        EXPECT_TRUE(testsupport::messages().empty());
    }
}

TEST_F(DemoSets, LongSetsHaveFiveSeriesInEveryYear) {
    for (const RawFile& f : kRaw) {
        if (!f.long_set)
            continue;
        std::vector<int> depth(2011 - 350, 0);
        for (const DemosetsRead& t : read(f.path))
            for (int y = t.fy; y <= t.ly; ++y)
                ++depth[static_cast<std::size_t>(y - 350)];
        EXPECT_GE(*std::min_element(depth.begin(), depth.end()), 5) << f.path;
    }
}

TEST_F(DemoSets, JoinedFilesAreTheirPartsInOrder) {
    struct Join {
        const char* whole;
        std::vector<const char*> parts;
        bool exact; // false: the parts are only the beginning of the whole
    };
    const Join joins[] = {
        {"raw/torn/S88G08.mxd", {"raw/torn/S88.mxd", "raw/torn/G08o.mxd", "raw/torn/G08y.mxd"}, true},
        {"raw/torn/S88G08A.mxd", {"raw/torn/S88.mxd", "raw/torn/G08oA.mxd", "raw/torn/G08yA.mxd"}, true},
        {"raw/torn/S88G1112A.mxd",
         {"raw/torn/S88.mxd", "raw/torn/G1112oA.mxd", "raw/torn/G1112yA.mxd"},
         true},
        {"raw/torn/G1112o.mxd", {"raw/torn/G11o.mxd", "raw/torn/G12o.mxd"}, true},
        {"raw/torn/G1112y.mxd", {"raw/torn/G11y.mxd", "raw/torn/G12y.mxd"}, true},
        {"raw/torn/G1112oA.mxd", {"raw/torn/G11oA.mxd"}, false},
        {"raw/torn/G1112yA.mxd", {"raw/torn/G11yA.mxd"}, false},
        {"raw/torn/G08trw.raw", {"raw/torn/S88.raw", "raw/torn/G08o.raw", "raw/torn/G08y.raw"}, true},
        {"raw/torn/S88G0812.raw",
         {"raw/torn/S88.raw", "raw/torn/G08o.raw", "raw/torn/G08y.raw", "raw/torn/G12o.raw",
          "raw/torn/G12y.raw"},
         true},
        {"raw/torn/alltrw.raw", {"raw/torn/S88G0812.raw"}, false},
        {"raw/torn/G08o.mxd", {"raw/torn/supp/G08o15.mxd"}, false},
        {"raw/torn/G08y.mxd", {"raw/torn/supp/G08y14.mxd"}, false},
        {"raw/torn/G08oA.mxd", {"raw/torn/supp/G08oA15.mxd"}, false},
        {"raw/torn/G08yA.mxd", {"raw/torn/supp/G08yA14.mxd"}, false},
    };
    const auto pith = [](const std::string& p) { return p.substr(0, p.rfind('.') + 1) + "pth"; };
    for (const Join& j : joins)
        for (const bool pth : {false, true}) {
            const std::string whole = pth ? pith(j.whole) : j.whole;
            std::string joined;
            for (const char* p : j.parts)
                joined += ds_slurp(at(pth ? pith(p) : p));
            const std::string w = ds_slurp(at(whole));
            if (j.exact) {
                EXPECT_EQ(w, joined) << whole;
            } else {
                EXPECT_TRUE(w.size() > joined.size() && w.starts_with(joined)) << whole;
            }
        }
    // The prefixes end at a series' end: the whole holds more series after them.
    EXPECT_EQ(read("raw/torn/alltrw.raw")[130].name, "ATR0001");
}

TEST_F(DemoSets, DensityAndWidthFilesHoldTheSameTreesInOneOrder) {
    for (const char* stem : {"S88", "G08o", "G08y", "G12o", "G12y", "G08oA", "G08yA"}) {
        const std::string s = std::string("raw/torn/") + stem;
        const auto d = read(s + ".mxd"), w = read(s + ".raw");
        ASSERT_EQ(d.size(), w.size()) << stem;
        for (std::size_t k = 0; k < d.size(); ++k) {
            EXPECT_EQ(d[k].name, w[k].name) << stem;
            EXPECT_EQ(d[k].fy, w[k].fy) << d[k].name;
            EXPECT_EQ(d[k].ly, w[k].ly) << d[k].name;
            EXPECT_NE(d[k].v, w[k].v) << d[k].name;
        }
    }
}

TEST_F(DemoSets, CohortsBeginAsNamed) {
    // Old cohorts begin before 1930 (they are compared up to 1930), young ones from 1900; the
    // trees of a cohort have at most 500 rings.
    for (const char* f : {"G08o.mxd", "G12o.mxd", "G11o.mxd", "G1112o.mxd", "G08oA.mxd", "G1112oA.mxd",
                          "G08o.raw", "G12o.raw", "G08y.mxd", "G12y.mxd", "G11y.mxd", "G1112y.mxd",
                          "G08yA.mxd", "G1112yA.mxd", "G08y.raw", "G12y.raw"}) {
        const bool old = std::string(f).find('o') != std::string::npos;
        for (const DemosetsRead& t : read(std::string("raw/torn/") + f)) {
            if (old) {
                EXPECT_LT(t.fy, 1930) << f << " " << t.name;
            } else {
                EXPECT_GE(t.fy, 1900) << f << " " << t.name;
            }
            EXPECT_LE(t.ly - t.fy + 1, 500) << f << " " << t.name;
        }
    }
}

TEST_F(DemoSets, AdjustedFilesChangeEachCohortLinearly) {
    const std::pair<const char*, const char*> pairs[] = {
        {"raw/torn/G08o.mxd", "raw/torn/G08oA.mxd"},
        {"raw/torn/G08y.mxd", "raw/torn/G08yA.mxd"},
        {"raw/torn/G11o.mxd", "raw/torn/G11oA.mxd"},
        {"raw/torn/G11y.mxd", "raw/torn/G11yA.mxd"},
        {"raw/torn/G1112o.mxd", "raw/torn/G1112oA.mxd"},
        {"raw/torn/G1112y.mxd", "raw/torn/G1112yA.mxd"},
        {"raw/torn/G08o.raw", "raw/torn/G08oA.raw"},
        {"raw/torn/G08y.raw", "raw/torn/G08yA.raw"},
        {"raw/torn/S88G08.mxd", "raw/torn/S88G08A.mxd"},
        {"raw/torn/supp/G08o15.mxd", "raw/torn/supp/G08oA15.mxd"},
        {"raw/torn/supp/G08y14.mxd", "raw/torn/supp/G08yA14.mxd"},
    };
    for (const auto& [plain, adj] : pairs) {
        const auto a = read(plain), b = read(adj);
        ASSERT_EQ(a.size(), b.size()) << adj;
        double lo = 1e9, hi = -1e9;
        for (std::size_t k = 0; k < a.size(); ++k) {
            ASSERT_EQ(a[k].name, b[k].name) << adj;
            EXPECT_EQ(a[k].fy, b[k].fy) << a[k].name;
            EXPECT_EQ(a[k].ok, b[k].ok) << a[k].name;
            std::vector<double> u, v;
            for (std::size_t j = 0; j < a[k].v.size(); ++j)
                if (a[k].ok[j] != 0) {
                    u.push_back(a[k].v[j]);
                    v.push_back(b[k].v[j]);
                    lo = std::min(lo, b[k].v[j] / a[k].v[j]);
                    hi = std::max(hi, b[k].v[j] / a[k].v[j]);
                }
            EXPECT_GT(ds_pearson(u, v), 0.9998) << adj << " " << a[k].name;
        }
        // Not one factor: the S88 part of S88G08A is the S88 of S88G08, the cohorts are changed.
        EXPECT_GT(hi - lo, 0.01) << adj;
    }
}

TEST_F(DemoSets, G11RemeasuresTheSupplementaryTrees) {
    for (const auto& [g08, g11] : {std::pair{"raw/torn/supp/G08o15.mxd", "raw/torn/G11o.mxd"},
                                   std::pair{"raw/torn/supp/G08y14.mxd", "raw/torn/G11y.mxd"}}) {
        const auto a = read(g08), b = read(g11);
        ASSERT_EQ(a.size(), b.size()) << g11;
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].name.substr(4), b[k].name.substr(4)) << b[k].name;
            EXPECT_EQ(a[k].fy, b[k].fy) << b[k].name;
            EXPECT_EQ(a[k].ly, b[k].ly) << b[k].name;
            EXPECT_GT(ds_pearson(a[k].v, b[k].v), 0.9) << b[k].name;
            EXPECT_NE(a[k].v, b[k].v) << b[k].name;
        }
    }
    // One ring of the third G11 old tree was not measured; its G08 measurement was.
    const auto a = read("raw/torn/supp/G08o15.mxd"), b = read("raw/torn/G11o.mxd");
    EXPECT_EQ(b[2].ok[19], 0);
    EXPECT_EQ(a[2].ok[19], 1);
}

TEST_F(DemoSets, SecondFindSetHoldsRenamedCopies) {
    const auto a = read("treerings/morvane/vax_raw/Raw2/faindexra.raw");
    const auto b = read("treerings/morvane/vax_raw/Extra/turku.raw");
    const std::map<int, int> copies = {{3, 2}, {7, 9}, {11, 14}, {15, 21}, {19, 30}, {23, 37}};
    for (std::size_t j = 0; j < b.size(); ++j)
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto c = copies.find(static_cast<int>(j) + 1);
            const bool copy = c != copies.end() && c->second == static_cast<int>(i) + 1;
            const bool same = a[i].fy == b[j].fy && a[i].v == b[j].v;
            EXPECT_EQ(same, copy) << b[j].name << " " << a[i].name;
            if (copy) {
                EXPECT_NE(a[i].name, b[j].name);
                EXPECT_NEAR(ds_pearson(a[i].v, b[j].v), 1.0, 1e-12);
            }
        }
}

TEST_F(DemoSets, ClimateFilesReadWithTheirMissingMonths) {
    struct Month {
        int m, first, last;
    };
    struct Case {
        const char* path;
        int first, last;
        std::vector<Month> spans;               // months whose span differs from the file's
        std::vector<std::pair<int, int>> holes; // (year, month) missing inside a month's span
        double july_lo, july_hi;                // July mean as stored (tenths, or degrees for "T")
    };
    const Case cases[] = {
        {"raw/torn/supp/abisko.dat",
         1913,
         2010,
         {{11, 1913, 2009}, {12, 1914, 2009}},
         {{1927, 2}, {1962, 7}, {1945, 4}, {1945, 5}, {1945, 6}, {1945, 7}, {1945, 8}},
         80,
         200},
        {"raw/torn/supp/BottenT.dat",
         1860,
         2006,
         {{1, 1861, 2006}, {2, 1861, 2006}, {12, 1860, 2005}},
         {{1900, 5}, {1900, 6}, {1900, 7}, {1900, 8}, {1921, 6}, {1950, 3}},
         10,
         25},
        {"raw/torn/supp/swed1816.raw", 1816, 2006, {}, {{1850, 7}}, 100, 250},
        {"clim/swetemp.raw",
         1802,
         2002,
         {},
         {{1850, 6}, {1850, 8}, {1870, 7}, {1900, 6}, {1900, 7}, {1900, 8}},
         100,
         250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        mcf = 0;
        crcsutil::read_metf(at(c.path).string());
        ASSERT_EQ(mcf, 12);
        EXPECT_TRUE(testsupport::messages().empty());
        for (int m = 1; m <= 12; ++m) {
            int first = c.first, last = c.last;
            for (const Month& s : c.spans)
                if (s.m == m) {
                    first = s.first;
                    last = s.last;
                }
            EXPECT_EQ(mfy(m), first) << m;
            EXPECT_EQ(mly(m), last) << m;
            for (int y = first; y <= last; ++y) {
                const bool hole = std::find(c.holes.begin(), c.holes.end(), std::pair{y, m}) != c.holes.end();
                EXPECT_EQ(okm(y - first + 1, m), hole ? 0 : 1) << y << " " << m;
            }
        }
        double sum = 0;
        int n = 0;
        for (int r = 1; r <= myr(7); ++r)
            if (okm(r, 7) == 1) {
                sum += met(r, 7);
                ++n;
            }
        EXPECT_GT(sum / n, c.july_lo);
        EXPECT_LT(sum / n, c.july_hi);
    }
}

// The reconstruction figure draws Bottenviken's May-August means on a fixed 7.5-12.3 C axis,
// the calibrations giving an index of 1.0 about 9.9 C: the seasonal series must sit there.
TEST_F(DemoSets, BottenvikenSummerSitsAtTheCalibratedLevel) {
    mcf = 0;
    crcsutil::read_metf(at("raw/torn/supp/BottenT.dat").string());
    ASSERT_EQ(mcf, 12);
    double sum = 0;
    int years = 0, inside = 0;
    for (int y = 1860; y <= 2006; ++y) {
        double season = 0;
        int months = 0;
        for (int m = 5; m <= 8; ++m) {
            const int r = y - mfy(m) + 1;
            if (r >= 1 && r <= myr(m) && okm(r, m) == 1) {
                season += met(r, m);
                ++months;
            }
        }
        if (months == 0)
            continue;
        season /= months;
        sum += season;
        ++years;
        inside += season > 7.5 && season < 12.3 ? 1 : 0;
    }
    ASSERT_EQ(years, 146); // 1900 has none of the four months
    EXPECT_NEAR(sum / years, 10.0, 0.5);
    EXPECT_GE(inside, 0.95 * years);
}

TEST_F(DemoSets, IndexFilesHoldTwoAndThreeChronologies) {
    struct Chron {
        const char* name;
        int first, last;
    };
    const std::pair<const char*, std::vector<Chron>> files[] = {
        {"raw/torn/supp/torncrns.crn", {{"Tornetrask TRW", 350, 2010}, {"Tornetrask MXD", 350, 2010}}},
        {"raw/torn/tornold.crn",
         {{"Tornetrask 1992 TRW", 400, 1980},
          {"Tornetrask 1992 MXD", 440, 1980},
          {"Vantle 2002 TRW", 350, 2000}}},
    };
    for (const auto& [path, chrons] : files) {
        icf = 0;
        crcsutil::read_index(at(path).string());
        ASSERT_EQ(icf, static_cast<int>(chrons.size())) << path;
        for (int s = 1; s <= icf; ++s) {
            const Chron& c = chrons[static_cast<std::size_t>(s - 1)];
            EXPECT_EQ(core::rtrim(wnam(s)), c.name);
            EXPECT_EQ(cfy(s), c.first) << c.name;
            EXPECT_EQ(cly(s), c.last) << c.name;
            for (int r = 1; r <= cyr(s); ++r) {
                EXPECT_EQ(okc(r, s), 1) << c.name << " " << r;
                EXPECT_GT(crn(r, s), 0.3) << c.name << " " << r;
                EXPECT_LT(crn(r, s), 3.0) << c.name << " " << r;
            }
        }
        EXPECT_TRUE(testsupport::messages().empty());
    }
}

// The largest distance of a version's values (first year `first`) from their mean over the years
// from..to, in standard deviations (divisor n - 1) of those years.
double ds_widest_z(const std::vector<double>& v, int first, int from, int to) {
    double m = 0.0, ss = 0.0, widest = 0.0;
    const int n = to - from + 1;
    for (int y = from; y <= to; ++y)
        m += v.at(static_cast<std::size_t>(y - first)) / n;
    for (int y = from; y <= to; ++y)
        ss += std::pow(v.at(static_cast<std::size_t>(y - first)) - m, 2);
    for (double x : v)
        widest = std::max(widest, std::abs(x - m) / std::sqrt(ss / (n - 1)));
    return widest;
}

// The earlier chronology versions under raw/yam/supp/: column files of one value a line at their
// columns, and chronology files of one chronology (five in Old_Yam.crn) over the years the
// version studies normalise over (961-1969 the Polar Urals versions, 1-1996 the Yamal ones); the
// 2013 files in hundredths, so read at a tenth. As z-scores over those years every year lies
// within 2.3 (as written, to its rounding): inside the ranges the versions are drawn on.
TEST_F(DemoSets, EarlierVersionsCoverTheirNormalisationYears) {
    constexpr double kWidest = 2.3 + 0.02;
    struct Column {
        const char* path;
        bool header;
        int first, col, width, lines;
    };
    const Column cols[] = {{"raw/yam/supp/harbelmoss.dat", true, 961, 6, 8, 1009},
                           {"raw/yam/supp/polerecon123.dat", true, 914, 6, 8, 1077},
                           {"raw/yam/supp/polartrw.norm", false, 914, 22, 8, 1077},
                           {"raw/yam/supp/polarmxd.norm", false, 914, 22, 8, 1077}};
    for (const Column& c : cols) {
        SCOPED_TRACE(c.path);
        const auto l = demosets_lines(at(c.path));
        ASSERT_EQ(l.size(), static_cast<std::size_t>(c.lines + (c.header ? 1 : 0)));
        std::vector<double> vs;
        for (int i = 1; i <= c.lines; ++i) {
            const std::string& line = l[static_cast<std::size_t>(i - 1 + (c.header ? 1 : 0))];
            EXPECT_EQ(core::int_field(line, 1, 5), c.first + i - 1);
            double v = 0.0;
            ASSERT_TRUE(core::try_real_field(line, c.col, c.width, v)) << line;
            EXPECT_LT(std::abs(v), 6.0) << line;
            EXPECT_EQ(line.size(), static_cast<std::size_t>(c.col + c.width - 1)) << line;
            vs.push_back(v);
        }
        const double widest = ds_widest_z(vs, c.first, 961, 1969);
        EXPECT_LE(widest, kWidest);
        EXPECT_GT(widest, 1.8);
    }
    struct Chron {
        const char* name;
        int first, last;
        double lo, hi;             // bounds of every value as read
        int from = 961, to = 1969; // the years of the z-scores
    };
    const std::pair<const char*, std::vector<Chron>> files[] = {
        {"raw/yam/supp/PolarMav2002.crn", {{"Polar Urals TRW 2002", 870, 2001, 0.05, 5.0}}},
        {"raw/yam/supp/PolarTRW2013.crn", {{"Polar TRW", 850, 2006, -0.6, 0.6}}},
        {"raw/yam/supp/PolarMXD2013.crn", {{"Polar MXD", 850, 2006, -0.6, 0.6}}},
        {"raw/yam/supp/Old_Yam.crn",
         {{"Yamal TRW 2002", -202, 1996, 0.05, 5.0, 1, 1996},
          {"Yamal TRW 2000", 1, 1996, 0.05, 5.0, 1, 1996},
          {"Yamal TRW 2008", -202, 2005, 0.05, 5.0, 1, 1996},
          {"Yamal TRW 2009", -399, 2005, 0.05, 5.0, 1, 1996},
          {"Yamal TRW 2013", -800, 2006, 0.05, 5.0, 1, 1996}}},
    };
    for (const auto& [path, chrons] : files) {
        SCOPED_TRACE(path);
        icf = 0;
        crcsutil::read_index(at(path).string());
        ASSERT_EQ(icf, static_cast<int>(chrons.size()));
        for (int s = 1; s <= icf; ++s) {
            const Chron& c = chrons[static_cast<std::size_t>(s - 1)];
            EXPECT_EQ(core::rtrim(wnam(s)), c.name);
            EXPECT_EQ(cfy(s), c.first);
            EXPECT_EQ(cly(s), c.last);
            double sq = 0.0;
            std::vector<double> vs;
            for (int r = 1; r <= cyr(s); ++r) {
                EXPECT_EQ(okc(r, s), 1) << c.name << " " << r;
                EXPECT_GE(crn(r, s), c.lo) << c.name << " " << r;
                EXPECT_LE(crn(r, s), c.hi) << c.name << " " << r;
                sq += crn(r, s) * crn(r, s);
                vs.push_back(crn(r, s));
            }
            const double widest = ds_widest_z(vs, c.first, c.from, c.to);
            EXPECT_LE(widest, kWidest) << c.name;
            EXPECT_GT(widest, 1.8) << c.name;
            if (c.lo < 0.0) // normal scores at a tenth: a spread near 0.1
                EXPECT_NEAR(std::sqrt(sq / cyr(s)), 0.1, 0.05) << c.name;
        }
        EXPECT_TRUE(testsupport::messages().empty());
    }
}

TEST_F(DemoSets, FitFilesHoldTheirDecadeLines) {
    struct Fit {
        const char* path;
        int lines, from, lo, hi, vlo, vhi;
    };
    const Fit fits[] = {
        {"raw/torn/supp/ttrwfit.dat", 159, 400, 402, 1980, 300, 3000},
        {"raw/torn/supp/tmxdfit.dat", 155, 440, 441, 1980, 70, 140},
        {"raw/torn/supp/tbodfit.dat", 155, 440, 441, 1980, 70, 140},
    };
    for (const Fit& f : fits) {
        const auto l = demosets_lines(at(f.path));
        ASSERT_EQ(static_cast<int>(l.size()), f.lines + 1) << f.path;
        for (int i = 0; i < f.lines; ++i) {
            const std::string& d = l[static_cast<std::size_t>(i + 1)];
            EXPECT_EQ(std::stoi(d.substr(6, 4)), f.from + 10 * i)
                << f.path; // the decade in the skipped columns
            for (int k = 0; k < 10; ++k) {
                const int y = f.from + 10 * i + k;
                const std::string field = d.size() >= static_cast<std::size_t>(10 + 7 * k + 4)
                                              ? d.substr(static_cast<std::size_t>(10 + 7 * k), 4)
                                              : std::string();
                if (y < f.lo || y > f.hi) {
                    EXPECT_EQ(core::rtrim(field), "") << f.path << " " << y;
                } else {
                    const int v = std::stoi(field);
                    EXPECT_GT(v, f.vlo) << f.path << " " << y;
                    EXPECT_LT(v, f.vhi) << f.path << " " << y;
                }
            }
        }
    }
}

// Year-to-year changes of a file's mean log ring value against those of a season's mean
// temperature at Abisko, over 1914-2008.
double response(const fs::path& abisko, const std::vector<DemosetsRead>& set,
                std::initializer_list<int> months) {
    mcf = 0;
    crcsutil::read_metf(abisko.string());
    std::vector<double> dt, dr;
    for (int y = 1914; y <= 2008; ++y) {
        double t0 = 0, t1 = 0, r = 0;
        int n = 0;
        bool ok = true;
        for (int m : months) {
            const int r0 = y - 1 - mfy(m) + 1, r1 = y - mfy(m) + 1;
            ok = ok && r0 >= 1 && okm(r0, m) == 1 && okm(r1, m) == 1;
            if (ok) {
                t0 += met(r0, m);
                t1 += met(r1, m);
            }
        }
        for (const DemosetsRead& s : set)
            if (s.fy < y && s.ly >= y) {
                r += std::log(s.v[static_cast<std::size_t>(y - s.fy)]) -
                     std::log(s.v[static_cast<std::size_t>(y - 1 - s.fy)]);
                ++n;
            }
        if (ok && n > 0) {
            dt.push_back(t1 - t0);
            dr.push_back(r / n);
        }
    }
    return ds_pearson(dt, dr);
}

TEST_F(DemoSets, DensityFollowsJulyAugustAndWidthJuneJuly) {
    const auto mxd = read("raw/torn/S88G1112A.mxd"), trw = read("raw/torn/S88G0812.raw");
    const fs::path abisko = at("raw/torn/supp/abisko.dat");
    const double mxd_ja = response(abisko, mxd, {7, 8}), mxd_jj = response(abisko, mxd, {6, 7});
    const double trw_ja = response(abisko, trw, {7, 8}), trw_jj = response(abisko, trw, {6, 7});
    EXPECT_GT(mxd_ja, 0.8);
    EXPECT_GT(trw_jj, 0.8);
    EXPECT_GT(mxd_ja, mxd_jj + 0.03);
    EXPECT_GT(trw_jj, trw_ja + 0.03);
    EXPECT_LT(std::abs(response(abisko, mxd, {1})), 0.3);
    EXPECT_LT(std::abs(response(abisko, trw, {1})), 0.3);
}

// Each further generation in a test of its own, so that the two spread over the program's parts.
TEST_F(DemoSets, SameSeedSameBytesAndTheCommittedTreeIsFresh) {
    char t[] = "/tmp/demosetsXXXXXX";
    ASSERT_NE(mkdtemp(t), nullptr);
    const fs::path again = t;
    const auto written = demosets::write_all(again / "sets", 1);
    EXPECT_EQ(written, DemoSets::written());
    std::vector<std::string> sorted = written;
    std::sort(sorted.begin(), sorted.end());
    const fs::path committed = fs::path(TR_SOURCE_DIR) / "demo" / "sets";
    EXPECT_EQ(files_of(again / "sets"), sorted);
    EXPECT_EQ(files_of(gen_ / "sets"), sorted);
    EXPECT_EQ(files_of(committed), sorted);
    for (const std::string& f : sorted) {
        const std::string bytes = ds_slurp(again / "sets" / f);
        EXPECT_TRUE(bytes == ds_slurp(gen_ / "sets" / f)) << f << " differs between two runs";
        EXPECT_TRUE(bytes == ds_slurp(committed / f))
            << "demo/sets/" << f << " is not the generator's output";
    }
    fs::remove_all(again);
}

// Another seed gives other data at the same paths.
TEST_F(DemoSets, AnotherSeedOtherDataAtTheSamePaths) {
    char t[] = "/tmp/demosetsXXXXXX";
    ASSERT_NE(mkdtemp(t), nullptr);
    const fs::path again = t;
    const auto other = demosets::write_all(again / "sets", 2);
    EXPECT_EQ(other, DemoSets::written());
    EXPECT_NE(ds_slurp(again / "sets/raw/torn/S88.mxd"), ds_slurp(gen_ / "sets/raw/torn/S88.mxd"));
    fs::remove_all(again);
}

TEST_F(DemoSets, SinkWritesEachPathOnce) {
    testsupport::WorkDir w;
    w.enter("sink");
    demosets::Sink sink;
    demosets::Series s{"T1", 1901, 1900, 2.0, {1.0, 1.5}, {1, 1}};
    sink.raw("d/a.mxd", {s});
    EXPECT_TRUE(sink.taken("d/a.mxd"));
    EXPECT_TRUE(sink.taken("d/a.pth"));
    EXPECT_THROW(sink.raw("d/a.mxd", {s}), std::logic_error);
    sink.raw("d/a.raw", {s}); // the same trees: the pith file stands
    s.pith = 1890;
    EXPECT_THROW(sink.raw("d/a.rwl", {s}), std::logic_error); // other piths for that stem
    EXPECT_EQ(sink.paths(), (std::vector<std::string>{"d/a.mxd", "d/a.pth", "d/a.raw", "d/a.rwl"}));
    EXPECT_EQ(demosets_lines("d/a.mxd"), (std::vector<std::string>{"T1      1901  1000  1500 -9999"}));
    w.leave();
}

TEST_F(DemoSets, SinkWritesEachRawLayoutReadBackAlike) {
    testsupport::WorkDir w;
    w.enter("sinklayouts");
    const demosets::Set s = {{"YA01", 1801, 1780, 1.5, {1.234, 0.5, 2.0, 0.25}, {1, 0, 1, 1}},
                             {"YA02", 1799, 1750, 0.5, {0.75, 0.125, 1.0}, {1, 1, 1}}};
    struct Case {
        const char* path;
        demosets::Layout layout;
        const char* first; // the file's first characters, which tell its layout
    };
    const Case cases[] = {{"t.rwl", demosets::Layout::tucson, "YA01    1801"},
                          {"c.rwm", demosets::Layout::compact, "       4=N    1801=I YA01"},
                          {"h.fh", demosets::Layout::heidelberg, "HEADER:"}};
    demosets::Sink sink;
    for (const Case& c : cases) {
        sink.raw(c.path, s, c.layout);
        EXPECT_TRUE(ds_slurp(c.path).starts_with(c.first)) << c.path;
        testsupport::reset_data();
        ASSERT_TRUE(stand::read_rft(c.path)) << c.path;
        ASSERT_EQ(nc, 2) << c.path;
        for (int i = 1; i <= 2; ++i) {
            const demosets::Series& t = s[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(core::rtrim(nam(i)), t.name) << c.path;
            EXPECT_EQ(fy(i), t.fy) << c.path;
            EXPECT_EQ(yr(i), t.n()) << c.path;
            for (int k = 1; k <= yr(i); ++k) {
                const auto j = static_cast<std::size_t>(k - 1);
                EXPECT_EQ(xok(ad(i) + k - 1), t.ok[j]) << c.path << " " << i << " " << k;
                if (t.ok[j] == 1)
                    EXPECT_NEAR(x(ad(i) + k - 1), t.v[j], 0.0005) << c.path << " " << i << " " << k;
            }
        }
    }
    // One pith file per stem, shared by no two of these.
    EXPECT_EQ(sink.paths(), (std::vector<std::string>{"t.rwl", "t.pth", "c.rwm", "c.pth", "h.fh", "h.pth"}));
    w.leave();
}

TEST_F(DemoSets, YamalFilesReadInTheirLayoutsWithTheirPithFiles) {
    for (const YamalFile& f : kYamal) {
        SCOPED_TRACE(f.path);
        const std::string head = demosets_lines(at(f.path)).at(0);
        const std::string layout = head == "HEADER:"      ? "heidelberg"
                                   : head.find("=N") == 8 ? "compact"
                                                          : "tucson";
        EXPECT_EQ(layout, f.layout);
        const std::vector<DemosetsRead> s = read(f.path);
        ASSERT_GE(s.size(), 3u);
        int first = 9999, last = -9999;
        for (const DemosetsRead& t : s) {
            first = std::min(first, t.fy);
            last = std::max(last, t.ly);
            EXPECT_LT(t.pith, t.fy) << t.name;
        }
        EXPECT_GE(first, f.first_lo);
        EXPECT_LE(first, f.first_hi);
        EXPECT_GE(last, f.last_lo);
        EXPECT_LE(last, f.last_hi);
        if (f.regional_from != 0) {
            std::vector<int> depth(static_cast<std::size_t>(f.last_hi - f.regional_from + 1), 0);
            for (const DemosetsRead& t : s)
                for (int y = t.fy; y <= t.ly; ++y)
                    ++depth[static_cast<std::size_t>(y - f.regional_from)];
            EXPECT_GE(*std::min_element(depth.begin(), depth.end()), 4);
            // Series that end before 1950 and series that end after 1951.
            EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const DemosetsRead& t) { return t.ly < 1950; }));
            EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const DemosetsRead& t) { return t.ly > 1951; }));
        }
        const std::string stem = std::string(f.path).substr(0, std::string(f.path).rfind('.') + 1);
        const auto pl = demosets_lines(at(stem + "pth"));
        ASSERT_EQ(pl.size(), s.size());
        for (std::size_t k = 0; k < s.size(); ++k) {
            EXPECT_EQ(core::rtrim(pl[k].substr(0, 10)), s[k].name);
            EXPECT_EQ(std::stoi(pl[k].substr(10, 6)), s[k].pith) << s[k].name;
        }
        EXPECT_TRUE(testsupport::messages().empty());
    }
}

TEST_F(DemoSets, YamalRegionalFilesAreTheSitesAndTheirSubsets) {
    // yml-all.raw: sites 1 to 11 in order, then the sub-fossil series.
    std::vector<DemosetsRead> sites;
    for (int k = 0; k < 11; ++k) {
        const auto s = read(kYamal[k].path);
        sites.insert(sites.end(), s.begin(), s.end());
    }
    const auto all = read("raw/yam/yml-all.raw");
    ASSERT_GT(all.size(), sites.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (k < sites.size()) {
            EXPECT_EQ(all[k].name, sites[k].name);
            EXPECT_EQ(all[k].fy, sites[k].fy) << all[k].name;
            EXPECT_EQ(all[k].pith, sites[k].pith) << all[k].name;
            EXPECT_EQ(all[k].ok, sites[k].ok) << all[k].name;
            // The same measured rings (a missing ring's estimate depends on the file).
            for (std::size_t j = 0; j < all[k].v.size() && j < sites[k].v.size(); ++j)
                if (all[k].ok[j] == 1)
                    EXPECT_EQ(all[k].v[j], sites[k].v[j]) << all[k].name << " ring " << j + 1;
        } else {
            EXPECT_TRUE(all[k].name.starts_with("YSF")) << all[k].name;
        }
    }
    for (const DemosetsRead& t : read("raw/yam/khad.raw"))
        EXPECT_TRUE(t.name.starts_with("KHAD")) << t.name;
    // yamalad.raw: the series of yml-all.raw that end by 1996, in its order.
    std::vector<std::string> want, got;
    for (const DemosetsRead& t : all)
        if (t.ly <= 1996)
            want.push_back(t.name);
    for (const DemosetsRead& t : read("raw/yam/yamalad.raw"))
        got.push_back(t.name);
    EXPECT_EQ(got, want);
    EXPECT_GT(std::count_if(all.begin(), all.end(),
                            [](const DemosetsRead& t) { return t.ly > 1957 && t.ly <= 1996; }),
              0);
    // yamal_all.raw: those that end by 2002, in its order.
    want.clear();
    got.clear();
    for (const DemosetsRead& t : all)
        if (t.ly <= 2002)
            want.push_back(t.name);
    for (const DemosetsRead& t : read("raw/yam/yamal_all.raw"))
        got.push_back(t.name);
    EXPECT_EQ(got, want);
    // polarxs.mxd: the densities of polar.raw's trees.
    const auto w = read("raw/polar/polar.raw"), d = read("raw/polar/polarxs.mxd");
    ASSERT_EQ(w.size(), d.size());
    for (std::size_t k = 0; k < w.size(); ++k) {
        EXPECT_EQ(d[k].name, w[k].name);
        EXPECT_EQ(d[k].fy, w[k].fy) << w[k].name;
        EXPECT_EQ(d[k].ly, w[k].ly) << w[k].name;
        EXPECT_EQ(d[k].pith, w[k].pith) << w[k].name;
        EXPECT_LT(*std::max_element(d[k].v.begin(), d[k].v.end()), 1.6) << w[k].name;
    }
    EXPECT_EQ(ds_slurp(at("raw/polar/polarxs.pth")), ds_slurp(at("raw/polar/polar.pth")));
}

TEST_F(DemoSets, YamalSitesHaveAMissingRingAndAYearWithoutRings) {
    const auto missing = [](const std::vector<DemosetsRead>& s) {
        int n = 0;
        for (const DemosetsRead& t : s)
            n += static_cast<int>(std::count(t.ok.begin(), t.ok.end(), 0));
        return n;
    };
    const auto ccc = read("raw/yam/ccc.rwl");
    EXPECT_EQ(missing(ccc), 1);
    EXPECT_EQ(ccc[0].ok[14], 0);
    // pm0.rwl: one year in which every series that covers it lacks its ring.
    const auto pm0 = read("raw/yam/pm0.rwl");
    const int y = pm0[0].fy + 30;
    int covering = 0;
    for (const DemosetsRead& t : pm0)
        if (t.fy <= y && t.ly >= y) {
            ++covering;
            EXPECT_EQ(t.ok[static_cast<std::size_t>(y - t.fy)], 0) << t.name;
        }
    EXPECT_GE(covering, 1);
    EXPECT_EQ(missing(pm0), covering);
    for (const char* f : {"raw/yam/hdt.rwl", "raw/yam/jahm.raw", "raw/yam/khad.raw", "raw/polar/polar.raw"})
        EXPECT_EQ(missing(read(f)), 0) << f;
}

TEST_F(DemoSets, YamalRingsFollowTheirSummerTemperature) {
    // The year's mean of ring / series mean against the grid's June-July (widths) and
    // July-August (densities) mean; slow and fast growers differ in their mean width.
    const core::Mat1<double> grid = demosets::yamal_grid(1);
    const auto season = [&](int y, int m1, int m2) {
        return 0.5 * (grid(y - demosets::kGridFirst + 1, m1) + grid(y - demosets::kGridFirst + 1, m2));
    };
    EXPECT_NEAR(season(1900, 7, 7), 13.0, 4.0);
    EXPECT_NEAR(season(1900, 1, 1), -24.0, 8.0);
    struct Case {
        const char* path;
        int m1, m2;
    };
    for (const Case& c : {Case{"raw/polar/polar.raw", 6, 7}, Case{"raw/polar/polarxs.mxd", 7, 8},
                          Case{"raw/yam/yml-all.raw", 6, 7}}) {
        const auto s = read(c.path);
        std::map<int, std::pair<double, int>> by_year;
        std::vector<double> means;
        for (const DemosetsRead& t : s) {
            double m = 0.0;
            for (double v : t.v)
                m += v;
            m /= static_cast<double>(t.v.size());
            means.push_back(m);
            for (std::size_t j = 0; j < t.v.size(); ++j) {
                auto& [sum, n] = by_year[t.fy + static_cast<int>(j)];
                sum += t.v[j] / m;
                ++n;
            }
        }
        std::vector<double> chron, temp, other;
        for (const auto& [y, sn] : by_year) {
            chron.push_back(sn.first / sn.second);
            temp.push_back(season(y, c.m1, c.m2));
            other.push_back(season(y, 1, 2));
        }
        EXPECT_GT(ds_pearson(chron, temp), 0.4) << c.path;
        EXPECT_LT(std::abs(ds_pearson(chron, other)), 0.2) << c.path;
        if (c.m1 == 6) {
            std::sort(means.begin(), means.end());
            EXPECT_GT(means.back() / means.front(), 2.0) << c.path;
        }
    }
}

// A series' log values less their centred 31-year mean (shorter at the ends), by year.
std::map<int, double> ds_high_passed(const DemosetsRead& t) {
    const int n = static_cast<int>(t.v.size());
    std::map<int, double> h;
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - 15), b = std::min(n, i + 16);
        double m = 0.0;
        for (int j = a; j < b; ++j)
            m += std::log(t.v[static_cast<std::size_t>(j)]);
        h[t.fy + i] = std::log(t.v[static_cast<std::size_t>(i)]) - m / (b - a);
    }
    return h;
}

// The values of two high-passed series in the years both hold, in `a` and `b`.
void ds_common_years(const std::map<int, double>& x, const std::map<int, double>& y, std::vector<double>& a,
                     std::vector<double>& b) {
    a.clear();
    b.clear();
    for (const auto& [year, v] : x)
        if (const auto it = y.find(year); it != y.end()) {
            a.push_back(v);
            b.push_back(it->second);
        }
}

// The sub-fossil widths and the Polar Urals widths and densities follow summers whose single
// years are squeezed towards their 31-year mean: the yearly mean of the series' high-passed log
// values (ds_high_passed) has light tails, none of its years 2.8 of its standard deviations or
// more from its mean (summers with Gaussian tails give departures of 3.2 to 3.5 in these
// series); and it still follows its summer temperature.
TEST_F(DemoSets, YamalSqueezedSummersGiveLightTails) {
    struct Case {
        const char* path;
        const char* prefix; // the series taken
        int m1, m2;         // the months of the summer they follow
    };
    const core::Mat1<double> grid = demosets::yamal_grid(1);
    for (const Case& c : {Case{"raw/yam/yml-all.raw", "YSF", 6, 7}, Case{"raw/polar/polar.raw", "POL", 6, 7},
                          Case{"raw/polar/polarxs.mxd", "POL", 7, 8}}) {
        SCOPED_TRACE(c.path);
        std::map<int, std::pair<double, int>> by_year;
        for (const DemosetsRead& t : read(c.path)) {
            if (!t.name.starts_with(c.prefix))
                continue;
            for (const auto& [y, h] : ds_high_passed(t)) {
                auto& [sum, k] = by_year[y];
                sum += h;
                ++k;
            }
        }
        std::vector<double> chron, temp;
        for (const auto& [y, sk] : by_year)
            if (sk.second >= 4) {
                chron.push_back(sk.first / sk.second);
                temp.push_back(grid(y - demosets::kGridFirst + 1, c.m1) +
                               grid(y - demosets::kGridFirst + 1, c.m2));
            }
        ASSERT_GT(chron.size(), 1000u);
        double mean = 0.0, ss = 0.0;
        for (double v : chron)
            mean += v;
        mean /= static_cast<double>(chron.size());
        for (double v : chron)
            ss += (v - mean) * (v - mean);
        const double sd = std::sqrt(ss / static_cast<double>(chron.size() - 1));
        double most = 0.0; // the largest departure, standard deviations
        for (double v : chron)
            most = std::max(most, std::abs(v - mean) / sd);
        EXPECT_LT(most, 2.8);
        EXPECT_GT(ds_pearson(chron, temp), 0.6);
    }
}

// The Polar Urals group and update-site widths sit at the level of the Polar Urals trees: each
// file's rings of ages 1 to 30 (age = year - pith year + 1) average 0.2 to 0.6 mm, so that the
// update sites' RCS curves by ring age stay under the 1.5 mm top of their figure (at the Yamal
// level they average 0.9 to 1.8 mm).
TEST_F(DemoSets, PolarGroupWidthsSitAtThePolarLevel) {
    for (const char* path :
         {"raw/polar/poula/pou_la_mod.raw", "raw/polar/poula/pou_la_sub.raw", "raw/polar/poula/polurula.raw",
          "raw/polar/poula/pou_la_stem.raw", "raw/polar/purla/purlasim.raw",
          "raw/polar/purla/purlasi_scm.raw", "raw/ural/russ001.rwl"}) {
        double sum = 0.0;
        int n = 0;
        for (const DemosetsRead& t : read(path))
            for (std::size_t j = 0; j < t.v.size(); ++j)
                if (t.ok[j] == 1 && t.fy + static_cast<int>(j) - t.pith + 1 <= 30) {
                    sum += t.v[j];
                    ++n;
                }
        ASSERT_GT(n, 50) << path;
        EXPECT_GT(sum / n, 0.2) << path;
        EXPECT_LT(sum / n, 0.6) << path;
    }
}

// The Polar Urals widths agree as a real site's trees do: each series' log widths less their
// centred 31-year mean (shorter at the ends), correlated over the pairs of 50 common years or
// more; the mean (R-bar) and the median lie between 0.3 and 0.6, not near 1.
TEST_F(DemoSets, PolarWidthsAgreeAsARealSiteDoes) {
    std::vector<std::map<int, double>> high;
    for (const DemosetsRead& t : read("raw/polar/polar.raw"))
        high.push_back(ds_high_passed(t));
    ASSERT_EQ(high.size(), 75u);
    std::vector<double> r;
    for (std::size_t i = 0; i < high.size(); ++i)
        for (std::size_t j = i + 1; j < high.size(); ++j) {
            std::vector<double> a, b;
            ds_common_years(high[i], high[j], a, b);
            if (a.size() >= 50)
                r.push_back(ds_pearson(a, b));
        }
    ASSERT_GE(r.size(), 30u);
    double sum = 0.0;
    for (double x : r)
        sum += x;
    std::sort(r.begin(), r.end());
    const double rbar = sum / static_cast<double>(r.size()), median = r[r.size() / 2];
    EXPECT_GE(rbar, 0.3);
    EXPECT_LE(rbar, 0.6);
    EXPECT_GE(median, 0.3);
    EXPECT_LE(median, 0.6);
}

// The KHAD site's five trees: each cored at least 10 years from its pith (a tree cored near its
// pith would build the site's youngest ring ages alone), and closer agreement than the other
// sites' trees (less own noise): their high-passed log widths (ds_high_passed) correlate at 0.8 or
// more in every pair.
TEST_F(DemoSets, YamalKhadTreesStartAwayFromTheirPithsAndAgreeClosely) {
    const auto khad = read("raw/yam/khad.raw");
    ASSERT_EQ(khad.size(), 5u);
    std::vector<std::map<int, double>> high;
    for (const DemosetsRead& t : khad) {
        EXPECT_GE(t.fy - t.pith, 10) << t.name;
        high.push_back(ds_high_passed(t));
    }
    for (std::size_t i = 0; i < high.size(); ++i)
        for (std::size_t j = i + 1; j < high.size(); ++j) {
            std::vector<double> a, b;
            ds_common_years(high[i], high[j], a, b);
            ASSERT_GE(a.size(), 50u) << khad[i].name << " " << khad[j].name;
            const double r = ds_pearson(a, b);
            EXPECT_GE(r, 0.8) << khad[i].name << " " << khad[j].name;
            EXPECT_LT(r, 0.97) << khad[i].name << " " << khad[j].name;
        }
}

// The regional file's sub-fossil trees: sixteen or more every year from -800 to 1700 and twelve
// or more on to 1850, where the last lanes end (with four to eight a year, the adjusted effective
// EPS of its 50-year windows fell under the EPS figures' fixed floor of 0.7).
TEST_F(DemoSets, YamalSubFossilTreesStandSixteenDeep) {
    std::map<int, int> depth;
    int last = -800;
    for (const DemosetsRead& t : read("raw/yam/yml-all.raw")) {
        if (!t.name.starts_with("YSF"))
            continue;
        last = std::max(last, t.ly);
        for (int y = t.fy; y <= t.ly; ++y)
            ++depth[y];
    }
    EXPECT_EQ(last, 1850);
    int thinnest = 1 << 30, thinnest_late = 1 << 30;
    for (int y = -800; y <= 1700; ++y)
        thinnest = std::min(thinnest, depth[y]);
    for (int y = 1701; y <= 1850; ++y)
        thinnest_late = std::min(thinnest_late, depth[y]);
    EXPECT_GE(thinnest, 16);
    EXPECT_GE(thinnest_late, 12);
}

TEST_F(DemoSets, YamalSitesStandThreeDeepUnderTheRegionalCount) {
    // yamalad.raw holds at most 38 series a year (its count figure tops at 40), and reaches it.
    std::map<int, int> regional;
    for (const DemosetsRead& t : read("raw/yam/yamalad.raw"))
        for (int y = t.fy; y <= t.ly; ++y)
            ++regional[y];
    int most = 0;
    for (const auto& [y, n] : regional)
        most = std::max(most, n);
    EXPECT_EQ(most, 38);
    // Sites 1 to 11 hold three trees or more in every year from their first to their last, but
    // where a tree of 30 rings or more could not begin without the regional count passing 38:
    // within 29 years before a year at 38 or, in a site's last 220 years (where a tree is set
    // back to end with the site), after one. A site of living trees (ending after 1996) is
    // filled there too, by trees that run to its last year (at most 300 rings) and so stay out
    // of yamalad.raw.
    int thin = 0;
    for (int k = 0; k < 11; ++k) {
        std::map<int, int> own;
        int a = 1 << 30, b = -(1 << 30);
        for (const DemosetsRead& t : read(kYamal[k].path)) {
            a = std::min(a, t.fy);
            b = std::max(b, t.ly);
            for (int y = t.fy; y <= t.ly; ++y)
                ++own[y];
        }
        for (int y = a; y <= b; ++y) {
            if (own[y] >= 3)
                continue;
            ++thin;
            bool capped = false;
            for (int z = std::min(y, std::max(a, b - 219)); z <= y + 29; ++z)
                capped = capped || regional[z] >= 38;
            EXPECT_TRUE(capped) << kYamal[k].path << ": " << own[y] << " trees in " << y;
            if (b > 1996)
                EXPECT_LT(y, b - 299) << kYamal[k].path << ": " << own[y] << " trees in " << y;
        }
    }
    EXPECT_GT(thin, 0);
    // The regional file's rings, mm: the young (ring ages 1-10) well under the 1.4-1.8 tops of
    // the curves by ring age that a few trees build at their youngest ages, the old (over 250)
    // no narrower on average than the 0.3 floor of the random population's ring-width panel, and
    // those of 1880-2006 at least 0.45 on average, so that taken 0.6-fold from 1880 (the step
    // study) their smoothed mean stays over its panel's fixed 0.25.
    double young = 0.0, old = 0.0, late = 0.0;
    int young_n = 0, old_n = 0, late_n = 0;
    for (const DemosetsRead& t : read("raw/yam/yml-all.raw"))
        for (std::size_t j = 0; j < t.v.size(); ++j) {
            if (t.ok[j] != 1)
                continue;
            const int year = t.fy + static_cast<int>(j), age = year - t.pith;
            if (year >= 1880) {
                late += t.v[j];
                ++late_n;
            }
            if (age <= 10) {
                young += t.v[j];
                ++young_n;
            } else if (age > 250) {
                old += t.v[j];
                ++old_n;
            }
        }
    ASSERT_GT(young_n, 0);
    ASSERT_GT(old_n, 0);
    EXPECT_LE(young / young_n, 1.1);
    EXPECT_GE(old / old_n, 0.3);
    ASSERT_GT(late_n, 0);
    EXPECT_GE(late / late_n, 0.45);
}

TEST(SetsRoot, StudiesPathsResolveTwoFoldersUp) {
    const fs::path before = fs::current_path();
    fs::path root;
    {
        testsupport::SetsRoot r;
        r.enter();
        root = r.root();
        EXPECT_EQ(fs::current_path(), root / "a" / "b");
        EXPECT_TRUE(fs::exists("../../raw/torn/S88.mxd"));
        EXPECT_TRUE(fs::exists("../../raw/torn/supp/abisko.dat"));
        EXPECT_TRUE(fs::exists("../../raw/bodgepith.raw"));
        EXPECT_TRUE(fs::exists("../../treerings/morvane/vax_raw/Extra/turku.raw"));
        EXPECT_TRUE(fs::exists("ars.fil"));
        EXPECT_TRUE(fs::is_directory("vantle"));
        EXPECT_TRUE(fs::is_directory("yamal"));
        EXPECT_TRUE(fs::is_directory("other"));
        EXPECT_TRUE(fs::exists("../../raw/yam/yml-all.raw"));
        EXPECT_TRUE(fs::exists("../../raw/polar/polarxs.mxd"));
        EXPECT_FALSE(fs::exists("sets"));
        EXPECT_FALSE(fs::is_symlink("../../raw")); // copies: a study cannot change demo/sets/
        r.leave();
        EXPECT_EQ(fs::current_path(), before);
        EXPECT_FALSE(fs::exists(root));
        r.enter();
        root = r.root();
    } // the destructor leaves too
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_FALSE(fs::exists(root));
}

} // namespace
