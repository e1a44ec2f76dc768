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
inline constexpr int kSlots = 120;       // chronology slots: the bank's capacity
inline constexpr int kBankLimit = 120;   // chronologies that the index readers and the
                                         // comparison tools let into the bank (at most kSlots)
inline constexpr int kListCap = 120;     // entries of the list file
inline constexpr int kMetSeries = 360;   // climate series
inline constexpr int kMetYears = 360;    // years per climate series
inline constexpr int kMetFiles = 30;     // climate file names

inline int max_series() { return core::sylvor() ? 7000 : 5000; }
inline int max_rings() { return core::sylvor() ? 1750000 : 1250000; }
inline int max_classes() { return core::sylvor() ? 4700 : 4500; }

// ---- series table: series i, 1 <= i <= nc
inline int nc = 0;
inline core::Vec1<std::string> nam(kSeriesCap); // series name (8 significant characters in Tucson files)
inline core::Vec1<int> fy(kSeriesCap);          // first calendar year (negative = BC)
inline core::Vec1<int> ly(kSeriesCap);          // last calendar year = fy + yr - 1
inline core::Vec1<int> yr(kSeriesCap);          // number of rings
// Pool position of each series' first ring; ad(nc + 1) is one past the last ring (ad(1) = 1).
inline core::Vec1<int> ad = [] {
    core::Vec1<int> v(kSeriesCap + 1);
    v(1) = 1;
    return v;
}();
inline core::Vec1<int> pth(kSeriesCap);     // pith year, before fy (default fy - 1)
inline core::Vec1<double> pthr(kSeriesCap); // pith offset distance, mm
inline core::Vec1<int> jdt(kSeriesCap);     // detrending method used after fallbacks
inline core::Vec1<int> trm(kSeriesCap);     // RCS group whose curve detrends the series
inline core::Vec1<int> trr(kSeriesCap);     // RCS group the series helps build, 0 none
inline core::Vec1<double> bfdx(kSeriesCap); // level against the all-series RCS curve

// ---- sort order
inline core::Vec1<int> tre(kSeriesCap);    // series number at each sort position
inline core::Vec1<double> tso(kSeriesCap); // sort key at each sort position
inline int cc = 0;                         // current sort position (current tree = tre(cc))

// ---- ring pool: ring j of series i is at ad(i) + j - 1
inline core::Vec1<double> x(kRingCap);  // raw measurements, mm (a missing ring holds its estimate)
inline core::Vec1<int> xok(kRingCap);   // 1 measured, 0 missing
inline core::Vec1<double> tx(kRingCap); // transformed measurements
inline core::Vec1<double> fx(kRingCap); // signal-free measurements
inline core::Vec1<double> cx(kRingCap); // fitted curve values
inline core::Vec1<double> dx(kRingCap); // indices
inline core::Vec1<double> ax(kRingCap); // prewhitened indices or normal scores

// ---- current chronology: column 12 final, 1..11 the RCS groups
inline int xfy = 0, xly = 0, xyr = 0;
inline core::Mat1<double> xcrn(kYearCap, kCols);
inline core::Mat1<double> xcsd(kYearCap, kCols);
inline core::Mat1<double> xcsm(kYearCap, kCols);
inline core::Mat1<int> xnum(kYearCap, kCols);
inline core::Mat1<int> cok(kYearCap, kCols);
inline core::Vec1<int> ccnt(kYearCap);
inline int cur = 0;
inline core::Vec1<int> xfa(kCols), xla(kCols), xaa(kCols);

// ---- RCS curves by cambial age (m*) and by 1-mm radius class (d*); column 12 from all series
inline core::Mat1<double> mval(kClassCap, kCols);
inline core::Mat1<int> mcnt(kClassCap, kCols);
inline core::Mat1<int> mok(kClassCap, kCols);
inline core::Mat1<double> msmo(kClassCap, kCols);
inline core::Mat1<double> mssd(kClassCap, kCols);
inline core::Mat1<double> mserr(kClassCap, kCols);
inline core::Vec1<int> sfy(kCols), sly(kCols);
inline core::Mat1<double> dval(kClassCap, kCols);
inline core::Mat1<int> dcnt(kClassCap, kCols);
inline core::Mat1<int> dok(kClassCap, kCols);
inline core::Mat1<double> dsmo(kClassCap, kCols);
inline core::Vec1<int> dfy(kCols), dly(kCols);

// ---- chronology bank: 120 slots on their own year axes
inline core::Mat1<double> crn(kYearCap, kSlots);
inline core::Mat1<int> okc(kYearCap, kSlots);
inline core::Mat1<int> num(kYearCap, kSlots);
inline core::Vec1<int> cfy(kSlots), cly(kSlots), cyr(kSlots);
inline int icf = 0;

// ---- list names and file names
inline std::string lnam;                       // list file name (60)
inline core::Vec1<std::string> cnam(kListCap); // raw data files of the list (60)
inline core::Vec1<std::string> wnam(kListCap); // short names (20)
inline int nfil = 0;
inline int cf = 0;
inline int lfileok = 0, chronok = 0, fileok = 0;
inline std::string dirc, namc; // chronology save directory and name (60 each)
inline std::string dirr, namr; // series save directory and name (60 each)
inline int append = 0;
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
inline std::string mess; // scratch text for messages and header lines (160)
inline int ios = 0;      // status of the last file operation: 0 success, -1 end of file, else errno

// ---- climate store
inline core::Mat1<double> met(kMetYears, kMetSeries); // -999.0 = missing
inline core::Mat1<int> okm(kMetYears, kMetSeries);
inline core::Vec1<int> mfy(kMetSeries), mly(kMetSeries), myr(kMetSeries);
inline int mcf = 0;
inline core::Vec1<std::string> mnam(kMetSeries); // (20)
inline core::Vec1<std::string> metn(kMetFiles);  // (60)
inline int mfil = 0;
inline int fm = 0, lm = 0;
// Line kinds of the comparison menu's top and bottom series (1 climate store, 0 chronology
// bank); the regression, cross-correlation and principal components take their store from them.
inline int toplin = 1, botlin = 0;
inline const std::string mth = "JanFebMarAprMayJunJulAugSepOctNovDec";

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

// Restores the program-start values of everything declared here (tests call it in SetUp).
void reset_store();

} // namespace detdata
