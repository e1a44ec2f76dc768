// Module data of the comparison tools: the display period and plot switches of the comparison
// menu, the running-correlation store, the cross-correlation tables, the regression arrays and
// options, and the principal-component matrices. Everything is zero at program start except
// the permutation-mode labels; reset() restores that state (tests call it in SetUp).
#pragma once

#include <string>
#include <vector>

#include "core/array.h"
#include "core/rng.h"
#include "series/store.h"

namespace chrondata {

inline constexpr int kTable = 360;       // series of a table, regression or component run
inline constexpr int kRegYears = 2000;   // years of a regression or component period
inline constexpr int kPlotYears = 10000; // years of a comparison plot

// One store's series as the comparison tools left them: rows 1..rows of slots 1..count, column
// after column.
struct Kept {
    bool climate = false;
    int count = 0, rows = 0;
    std::vector<double> val;
    std::vector<int> ok, depth, first, last, len, made;
    std::vector<std::string> name;
    bool operator==(const Kept&) const = default;
};

// Labels of the permutation modes 0..2, at positions 1..3.
inline const core::Vec1<std::string> rgmlab = [] {
    core::Vec1<std::string> v(3);
    v(1) = "No Permutation";
    v(2) = "Perm Y values ";
    v(3) = "Perm Residuals";
    return v;
}();

// The comparison tools' data, with their program-start values.
// Written by: the comparison menu, the cross-correlation, regression and component routines and
// their menus. Worker threads: none read it.
struct Data {
    int dsfy = 0, dsly = 0; // display period of the comparison menu
    int drawon = 0;         // 1: the next drawing also goes to an EPS file
    int psyear = 0;         // 1: mark the year of the point nearest the last click
    // The chronology file last said as read in place of crns.crn, as it stood (stand::file_stamp):
    // said again only when another file is read or the file has changed.
    std::string bank_told;
    // Running 30-year correlation, positions 0..10003: position i belongs to the i-th plotted year,
    // position n + 1 holds the whole-period correlation. Stored 1-based: rrb0(i + 1) is position i.
    core::Vec1<double> rrb{kPlotYears + 4};

    core::Mat1<double> xtt{kTable, kTable}; // whole common period correlations
    core::Mat1<double> xte{kTable, kTable}; // first half of the common valid years
    core::Mat1<double> xtl{kTable, kTable}; // second half
    core::Mat1<int> xt95{kTable, kTable};   // 1: xtt significant at 95 %; -1: no correlation
    core::Mat1<int> xtn{kTable, kTable};    // common valid years of each pair
    int blank95 = 0;
    core::Vec1<int> xco{kTable}, xro{kTable}; // column and row order
    int xcf = 0, xrf = 0, xcx = 0, xcy = 0, lcoll = 0, lrow = 0, xs = 0, ys = 0;

    int rgfy = 0, rgly = 0; // regression or component period
    int rgconst = 0, savres = 0, itail = 0, rgmod = 0, nperm = 0, rgnom = 0;
    core::Vec1<double> rgy{kRegYears};
    core::Mat1<double> rgx{kRegYears, kTable}; // design matrix; the components' standardised data
    core::Vec1<double> rgr{kRegYears};

    int rgcol = 0;                           // first chosen series of a component run
    core::Mat1<double> covb{kTable, kTable}; // correlation matrix of the chosen series
    core::Vec1<double> eval{kTable};         // eigenvalues, largest first
    core::Mat1<double> evec{kTable, kTable}; // unit eigenvectors, one per column
    core::Vec1<double> pct{kTable};          // cumulative fraction of variance
    core::Mat1<double> rga{kTable, kTable};  // correlation of series i with component k
    // Years of the last component run's common period that every chosen series has (1 = used),
    // and their number.
    core::Vec1<int> pcomp_used{kRegYears};
    int pcomp_nused = 0;
    core::Rng perm_gen{12}; // the permutation tests' generator (chron::perm_rng)

    // Series that the tools made or changed and that no save has written since (1), by slot of
    // the climate store and of the bank.
    core::Vec1<int> made_met{detdata::kMetSeries};
    core::Vec1<int> made_bank{detdata::kBankLimit};
    // The climate store and the bank differ from what their files give: an operation of the tools
    // changed them (made, deleted, renamed, normalised or loaded series) since they were read.
    bool edited_met = false, edited_bank = false;
    // The file Load Saved last read each store from ("": none since the store was read from its
    // own files): Save Files writes it back without asking.
    std::string loaded_met, loaded_bank;
    std::string done;  // what the last "Ok" of a series menu did, shown until the next one
    bool open = false; // the comparison menu runs: the stores hold the tools' series
    // The stores the tools had changed when the comparison menu was left, as they were: put back
    // at its next entry in place of reading their files (the figure sets use the same stores).
    std::vector<Kept> kept;

    bool operator==(const Data&) const = default;
};
inline Data data;

inline int& dsfy = data.dsfy;
inline int& dsly = data.dsly;
inline int& drawon = data.drawon;
inline int& psyear = data.psyear;
inline std::string& bank_told = data.bank_told;
inline core::Vec1<double>& rrb = data.rrb;
inline core::Mat1<double>& xtt = data.xtt;
inline core::Mat1<double>& xte = data.xte;
inline core::Mat1<double>& xtl = data.xtl;
inline core::Mat1<int>& xt95 = data.xt95;
inline core::Mat1<int>& xtn = data.xtn;
inline int& blank95 = data.blank95;
inline core::Vec1<int>& xco = data.xco;
inline core::Vec1<int>& xro = data.xro;
inline int& xcf = data.xcf;
inline int& xrf = data.xrf;
inline int& xcx = data.xcx;
inline int& xcy = data.xcy;
inline int& lcoll = data.lcoll;
inline int& lrow = data.lrow;
inline int& xs = data.xs;
inline int& ys = data.ys;
inline int& rgfy = data.rgfy;
inline int& rgly = data.rgly;
inline int& rgconst = data.rgconst;
inline int& savres = data.savres;
inline int& itail = data.itail;
inline int& rgmod = data.rgmod;
inline int& nperm = data.nperm;
inline int& rgnom = data.rgnom;
inline core::Vec1<double>& rgy = data.rgy;
inline core::Mat1<double>& rgx = data.rgx;
inline core::Vec1<double>& rgr = data.rgr;
inline int& rgcol = data.rgcol;
inline core::Mat1<double>& covb = data.covb;
inline core::Vec1<double>& eval = data.eval;
inline core::Mat1<double>& evec = data.evec;
inline core::Vec1<double>& pct = data.pct;
inline core::Mat1<double>& rga = data.rga;

// Restores the program-start values: a fresh Data.
void reset();

} // namespace chrondata
