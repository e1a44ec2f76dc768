// The series store: the measurement series of the loaded raw files (series table and ring
// pool), the current chronology, the RCS curves, the bank of chronology slots, the list and
// save names, and the climate store. Every reader, writer, engine step, menu and figure works
// on these module data directly.
//
// Arrays are 1-based and sized to Sylvor's capacities; Kesta's smaller limits are enforced
// where data enter (max_series(), max_rings(), max_classes()). Matrices are (row, column),
// rows being years, ages or radius classes. Texts are std::string without trailing blanks,
// at most as long as the field's width (names 12, file names 60, short names 20).
// Ring values are millimetres.
#pragma once

#include <string>

#include "core/array.h"
#include "core/program.h"

namespace detdata {

// ---- capacities (the larger program's; see the max_ functions for the running program's)
inline constexpr int kSeriesCap = 7000;  // Kesta 5000
inline constexpr int kRingCap = 1750000; // Kesta 1,250,000
inline constexpr int kClassCap = 4700;   // Kesta 4500: ages and radius classes of the RCS curves
inline constexpr int kYearCap = 10000;   // years of the current chronology and of a slot
inline constexpr int kCols = 12;         // columns of the current chronology and RCS curves
inline constexpr int kSlots = 600;       // chronology slots: the bank's capacity (a region of
                                         // the network set reads 8 per site)
inline constexpr int kBankLimit = 120;   // chronologies that the index readers and the
                                         // comparison tools let into the bank (at most kSlots)
inline constexpr int kListCap = 120;     // entries of the list file
inline constexpr int kMetSeries = 360;   // climate series
inline constexpr int kMetYears = 360;    // years per climate series
inline constexpr int kMetFiles = 30;     // climate file names

inline int max_series() { return core::sylvor() ? 7000 : 5000; }
inline int max_rings() { return core::sylvor() ? 1750000 : 1250000; }
inline int max_classes() { return core::sylvor() ? 4700 : 4500; }

// ---- fixed tables: file extensions of the saved series data sets and chronologies, chronology
// type codes, month names
inline const core::Vec1<std::string> datext = [] {
    core::Vec1<std::string> v(6);
    const char* e[] = {".rww", ".trn", ".sfm", ".crv", ".ind", ".res"};
    for (int i = 1; i <= 6; ++i)
        v(i) = e[i - 1];
    return v;
}();
inline const core::Vec1<std::string> cftext = [] {
    core::Vec1<std::string> v(2);
    v(1) = ".crn";
    v(2) = ".col";
    return v;
}();
// Chronology type for each detrending code idt = -2 .. 9, entry idt + 3.
inline const core::Vec1<std::string> crtyp = [] {
    core::Vec1<std::string> v(12);
    const char* e[] = {"RCS", "-  ", "RAW", "EXP", "EXN", "ANY", "NEG", "HOR", "HUG", "GEX", "SPL", "%SP"};
    for (int i = 1; i <= 12; ++i)
        v(i) = e[i - 1];
    return v;
}();
inline const std::string mth = "JanFebMarAprMayJunJulAugSepOctNovDec";

// The store's data, with their program-start values.
// Written by: the readers (raw, pith, list, index and climate files), the engine's detrending, RCS
// and chronology steps, the menus (current tree, list and save names) and the comparison tools.
// Worker threads: the R-bar and running-EPS workers read it and write only their own rows; the
// per-series workers of the engine (for_each_series) write only their own series' rings and entries.
struct StoreData {
    // ---- series table: series i, 1 <= i <= nc
    int nc = 0;
    core::Vec1<std::string> nam{kSeriesCap}; // series name (8 significant characters in Tucson files)
    core::Vec1<int> fy{kSeriesCap};          // first calendar year (negative = BC)
    core::Vec1<int> ly{kSeriesCap};          // last calendar year = fy + yr - 1
    core::Vec1<int> yr{kSeriesCap};          // number of rings
    // Pool position of each series' first ring; ad(nc + 1) is one past the last ring (ad(1) = 1).
    core::Vec1<int> ad = [] {
        core::Vec1<int> v(kSeriesCap + 1);
        v(1) = 1;
        return v;
    }();
    core::Vec1<int> pth{kSeriesCap};     // pith year, before fy (default fy - 1)
    core::Vec1<double> pthr{kSeriesCap}; // pith offset distance, mm
    core::Vec1<int> jdt{kSeriesCap};     // detrending method used after fallbacks
    core::Vec1<int> trm{kSeriesCap};     // RCS group whose curve detrends the series
    core::Vec1<int> trr{kSeriesCap};     // RCS group the series helps build, 0 none
    core::Vec1<double> bfdx{kSeriesCap}; // level against the all-series RCS curve

    // ---- sort order
    core::Vec1<int> tre{kSeriesCap};    // series number at each sort position
    core::Vec1<double> tso{kSeriesCap}; // sort key at each sort position
    int cc = 0;                         // current sort position (current tree = tre(cc))

    // ---- ring pool: ring j of series i is at ad(i) + j - 1
    core::Vec1<double> x{kRingCap};  // raw measurements, mm (a missing ring holds its estimate)
    core::Vec1<int> xok{kRingCap};   // 1 measured, 0 missing
    core::Vec1<double> tx{kRingCap}; // transformed measurements
    core::Vec1<double> fx{kRingCap}; // signal-free measurements
    core::Vec1<double> cx{kRingCap}; // fitted curve values
    core::Vec1<double> dx{kRingCap}; // indices
    core::Vec1<double> ax{kRingCap}; // prewhitened indices or normal scores

    // ---- current chronology: column 12 final, 1..11 the RCS groups
    int xfy = 0, xly = 0, xyr = 0;
    core::Mat1<double> xcrn{kYearCap, kCols};
    core::Mat1<double> xcsd{kYearCap, kCols};
    core::Mat1<double> xcsm{kYearCap, kCols};
    core::Mat1<int> xnum{kYearCap, kCols};
    core::Mat1<int> cok{kYearCap, kCols};
    core::Vec1<int> ccnt{kYearCap};
    int cur = 0;
    core::Vec1<int> xfa{kCols}, xla{kCols}, xaa{kCols};

    // ---- RCS curves by cambial age (m*) and by 1-mm radius class (d*); column 12 from all series
    core::Mat1<double> mval{kClassCap, kCols};
    core::Mat1<int> mcnt{kClassCap, kCols};
    core::Mat1<int> mok{kClassCap, kCols};
    core::Mat1<double> msmo{kClassCap, kCols};
    core::Mat1<double> mssd{kClassCap, kCols};
    core::Mat1<double> mserr{kClassCap, kCols};
    core::Vec1<int> sfy{kCols}, sly{kCols};
    core::Mat1<double> dval{kClassCap, kCols};
    core::Mat1<int> dcnt{kClassCap, kCols};
    core::Mat1<int> dok{kClassCap, kCols};
    core::Mat1<double> dsmo{kClassCap, kCols};
    core::Vec1<int> dfy{kCols}, dly{kCols};

    // ---- chronology bank: kSlots slots on their own year axes
    core::Mat1<double> crn{kYearCap, kSlots};
    core::Mat1<int> okc{kYearCap, kSlots};
    core::Mat1<int> num{kYearCap, kSlots};
    core::Vec1<int> cfy{kSlots}, cly{kSlots}, cyr{kSlots};
    int icf = 0;

    // ---- list names and file names
    std::string lnam; // list file name (60)
    // Raw data files of the list (60) and short names (20): the list file's kListCap entries;
    // studies that read files slot by slot use them up to kSlots.
    core::Vec1<std::string> cnam{kSlots};
    core::Vec1<std::string> wnam{kSlots};
    int nfil = 0;
    int cf = 0;
    int lfileok = 0, chronok = 0, fileok = 0;
    std::string dirc, namc; // chronology save directory and name (60 each)
    std::string dirr, namr; // series save directory and name (60 each)
    int append = 0;
    std::string mess; // scratch text for messages and header lines (160)
    int ios = 0;      // status of the last file operation: 0 success, -1 end of file, else errno

    // ---- climate store
    core::Mat1<double> met{kMetYears, kMetSeries}; // -999.0 = missing
    core::Mat1<int> okm{kMetYears, kMetSeries};
    core::Vec1<int> mfy{kMetSeries}, mly{kMetSeries}, myr{kMetSeries};
    int mcf = 0;
    core::Vec1<std::string> mnam{kMetSeries}; // (20)
    core::Vec1<std::string> metn{kMetFiles};  // (60)
    int mfil = 0;
    int fm = 0, lm = 0;
    // Line kinds of the comparison menu's top and bottom series (1 climate store, 0 chronology
    // bank); the regression, cross-correlation and principal components take their store from them.
    int toplin = 1, botlin = 0;

    bool operator==(const StoreData&) const = default;
};
inline StoreData store_data;

// The names every routine uses.
inline int& nc = store_data.nc;
inline core::Vec1<std::string>& nam = store_data.nam;
inline core::Vec1<int>& fy = store_data.fy;
inline core::Vec1<int>& ly = store_data.ly;
inline core::Vec1<int>& yr = store_data.yr;
inline core::Vec1<int>& ad = store_data.ad;
inline core::Vec1<int>& pth = store_data.pth;
inline core::Vec1<double>& pthr = store_data.pthr;
inline core::Vec1<int>& jdt = store_data.jdt;
inline core::Vec1<int>& trm = store_data.trm;
inline core::Vec1<int>& trr = store_data.trr;
inline core::Vec1<double>& bfdx = store_data.bfdx;
inline core::Vec1<int>& tre = store_data.tre;
inline core::Vec1<double>& tso = store_data.tso;
inline int& cc = store_data.cc;
inline core::Vec1<double>& x = store_data.x;
inline core::Vec1<int>& xok = store_data.xok;
inline core::Vec1<double>& tx = store_data.tx;
inline core::Vec1<double>& fx = store_data.fx;
inline core::Vec1<double>& cx = store_data.cx;
inline core::Vec1<double>& dx = store_data.dx;
inline core::Vec1<double>& ax = store_data.ax;
inline int& xfy = store_data.xfy;
inline int& xly = store_data.xly;
inline int& xyr = store_data.xyr;
inline core::Mat1<double>& xcrn = store_data.xcrn;
inline core::Mat1<double>& xcsd = store_data.xcsd;
inline core::Mat1<double>& xcsm = store_data.xcsm;
inline core::Mat1<int>& xnum = store_data.xnum;
inline core::Mat1<int>& cok = store_data.cok;
inline core::Vec1<int>& ccnt = store_data.ccnt;
inline int& cur = store_data.cur;
inline core::Vec1<int>& xfa = store_data.xfa;
inline core::Vec1<int>& xla = store_data.xla;
inline core::Vec1<int>& xaa = store_data.xaa;
inline core::Mat1<double>& mval = store_data.mval;
inline core::Mat1<int>& mcnt = store_data.mcnt;
inline core::Mat1<int>& mok = store_data.mok;
inline core::Mat1<double>& msmo = store_data.msmo;
inline core::Mat1<double>& mssd = store_data.mssd;
inline core::Mat1<double>& mserr = store_data.mserr;
inline core::Vec1<int>& sfy = store_data.sfy;
inline core::Vec1<int>& sly = store_data.sly;
inline core::Mat1<double>& dval = store_data.dval;
inline core::Mat1<int>& dcnt = store_data.dcnt;
inline core::Mat1<int>& dok = store_data.dok;
inline core::Mat1<double>& dsmo = store_data.dsmo;
inline core::Vec1<int>& dfy = store_data.dfy;
inline core::Vec1<int>& dly = store_data.dly;
inline core::Mat1<double>& crn = store_data.crn;
inline core::Mat1<int>& okc = store_data.okc;
inline core::Mat1<int>& num = store_data.num;
inline core::Vec1<int>& cfy = store_data.cfy;
inline core::Vec1<int>& cly = store_data.cly;
inline core::Vec1<int>& cyr = store_data.cyr;
inline int& icf = store_data.icf;
inline std::string& lnam = store_data.lnam;
inline core::Vec1<std::string>& cnam = store_data.cnam;
inline core::Vec1<std::string>& wnam = store_data.wnam;
inline int& nfil = store_data.nfil;
inline int& cf = store_data.cf;
inline int& lfileok = store_data.lfileok;
inline int& chronok = store_data.chronok;
inline int& fileok = store_data.fileok;
inline std::string& dirc = store_data.dirc;
inline std::string& namc = store_data.namc;
inline std::string& dirr = store_data.dirr;
inline std::string& namr = store_data.namr;
inline int& append = store_data.append;
inline std::string& mess = store_data.mess;
inline int& ios = store_data.ios;
inline core::Mat1<double>& met = store_data.met;
inline core::Mat1<int>& okm = store_data.okm;
inline core::Vec1<int>& mfy = store_data.mfy;
inline core::Vec1<int>& mly = store_data.mly;
inline core::Vec1<int>& myr = store_data.myr;
inline int& mcf = store_data.mcf;
inline core::Vec1<std::string>& mnam = store_data.mnam;
inline core::Vec1<std::string>& metn = store_data.metn;
inline int& mfil = store_data.mfil;
inline int& fm = store_data.fm;
inline int& lm = store_data.lm;
inline int& toplin = store_data.toplin;
inline int& botlin = store_data.botlin;

// ---- positions in the ring pool
// Pool position of ring k of series i.
inline int ring_pos(int i, int k) { return ad(i) + k - 1; }
// Rings held in the pool by series 1..nc.
inline int pool_used() { return ad(nc + 1) - 1; }
// The rings of series i in a pool array (x, tx, fx, cx, dx, ax or xok), seen as 1 .. yr(i).
template <class T> core::Span1<T> rings(core::Vec1<T>& pool, int i) {
    return core::Span1<T>(pool, ad(i), yr(i));
}
template <class T> core::Span1<const T> rings(const core::Vec1<T>& pool, int i) {
    return core::Span1<const T>(pool, ad(i), yr(i));
}

// Restores the program-start values: a fresh StoreData (tests call it in SetUp).
void reset_store();

} // namespace detdata
