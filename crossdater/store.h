// Vimo's store: the series of the current data file with one chronology pseudo-series per
// listed file and the two working copies of the crossdating screen, the ring pool, the list of
// data files, the chronology bank (one column per listed file), the options, the state of the
// choose list, the crossdating screen, the edit table and the lag table, work arrays, and the
// button and message records.
//
// Arrays are 1-based and sized once. Texts are std::string kept at their field width,
// blank-padded: series ids 8 characters, file names, labels and messages 60. Ring widths are
// millimetres; chronology values are indices (1.0 = the mean).
//
// Slots: 1 .. nc the cores of the current file (file order); nc + k the chronology of list
// entry k (k = 1 .. nfil), nd = nc + nfil; nd + 1 and nd + 2 the top and bottom working copies.
// ad(1) = 1, ad(i + 1) = ad(i) + yr(i), ly = fy + yr - 1.
#pragma once

#include <string>
#include <vector>

#include "core/array.h"
#include "series/screen_records.h"

namespace vimodata {

// ---- capacities
inline constexpr int kSlots = 10000;   // series slots (cores, chronologies, two working copies)
inline constexpr int kPool = 1200000;  // ring pool positions
inline constexpr int kList = 100;      // entries of the list file
inline constexpr int kYears = 12000;   // rows of a chronology column
inline constexpr int kButtons = 140;   // button records
inline constexpr int kMessages = 140;  // message records
inline constexpr int kLabel = 60;      // button labels, message texts and file names
inline constexpr int kId = 8;          // series ids
inline constexpr int kNameKeys = 12;   // keys of a typed name
inline constexpr int kLineBuf = 10010; // values of one Tucson raw series as gathered line by line:
                                       // 10000 rings and their end marker from any first year
inline constexpr int kHeidel = 5000;   // series of one Heidelberg file
inline constexpr int kLags = 21;       // lag table rows: lags -10 .. +10
inline constexpr int kLagSegs = 34;    // lag table segments

// ---- screen records
// Button and message-box records, as Kesta's (a highlighted button is drawn in colour 14).
using Button = detdata::Button;
using Box = detdata::Box;

// Vimo's data, with their program-start values.
// Written by: Vimo's readers and writers, the list, choose, crossdating, edit and copy screens and
// the correlation routines. Worker threads: none; one thread drives the menus.
struct Data {
    // ---- series table
    core::Vec1<std::string> nam{kSlots, std::string(kId, ' ')}; // id, 8 characters
    core::Vec1<int> fy{kSlots};                                 // first calendar year (negative = BC)
    core::Vec1<int> ly{kSlots};                                 // last calendar year
    core::Vec1<int> yr{kSlots};                                 // number of rings
    core::Vec1<int> ad = [] {                                   // pool position of the first ring
        core::Vec1<int> v(kSlots + 1);
        v(1) = 1;
        return v;
    }();
    int nc = 0; // cores of the current file
    int nd = 0; // nc + one chronology pseudo-series per usable list entry

    // ---- ring pool
    core::Vec1<double> x{kPool};  // width, mm (a missing ring holds its estimate)
    core::Vec1<double> tx{kPool}; // width over its spline (the width when the spline is off)
    core::Vec1<double> ax{kPool}; // index used for correlations and plots; a chronology's value
    core::Vec1<int> xok{kPool};   // 1 measured, 0 missing

    // ---- list table (types: 1 Heidelberg, 2 compact, 3 Tucson raw, 4 Tucson index, 5 unknown)
    core::Vec1<std::string> cnam{kList, std::string(kLabel, ' ')}; // file name as listed
    core::Vec1<int> rawok{kList};                                  // the file exists
    core::Vec1<int> rftype{kList};
    core::Vec1<int> rfhead{kList}; // lines before the first data line
    int nfil = 0;                  // usable entries
    int nraw = 0;                  // usable entries of types 1 to 3
    int cf = 0;                    // current entry

    // ---- chronology bank: row j of column k is year cfy(k) + j - 1
    core::Mat1<double> crn{kYears, kList}; // index; 1.0 with depth 0 where no core has a ring
    core::Mat1<int> num{kYears, kList};    // sample depth
    core::Vec1<int> cfy{kList}, cly{kList}, cyr{kList};

    // ---- options
    int splineon = 1;          // detrend each core by its spline
    int aron = 1;              // replace each core by its autoregressive residuals
    int logon = 1;             // take logarithms
    int ss = 32;               // period (years) at which the spline keeps half the variance
    int jpr = 11;              // highest autoregressive order tried
    int seg = 50;              // correlation segment length, years
    int olap = 25;             // correlation segment overlap, years
    int sl = 100;              // width of the crossdating display, years
    double scx = 2500.0 / 100; // page units per year on the crossdating screen
    double scy = -1400.0 / 30; // vertical step between edit-table rows
    int indon = 1;             // plot indices (1) or widths (0)
    int lineon = 1;            // line or skeleton display

    // ---- choose list
    core::Vec1<int> chc{kSlots}; // chosen slots in order of choice
    int chs = 0;                 // entries of chc in use
    int sccc = 0;                // the list shows entries sccc + 1 onward
    int chok = 1;                // 1 every chosen entry in one colour; 0 the last in its own

    // ---- crossdating screen and editing
    int tr1 = 0, tr2 = 0;         // slots shown on top and bottom
    int tr1ok = 0, tr2ok = 0;     // the working copy was changed and can be saved back
    int fs = 0, ls = 0;           // first and last year of the display window
    int ins = 0;                  // 1 insert mode, 0 delete mode
    int insdel = 0;               // year chosen for an insert or delete
    int ul = 0;                   // the insert or delete acts on the top (1) or bottom (0) series
    double rgx = 0.0, rgax = 0.0; // width and index of the ring last deleted
    int rgxok = 0;                // its flag
    int edtree = 0, edcol = 0, edcols = 0, edfs = 0;
    // The cores in memory differ from the current file on disk (a saved change, an edit, a core
    // deleted, merged or moved) until "Save Raw" writes them or the file is loaded again.
    int unsaved = 0;
    core::Vec1<int> vv = [] { // step table
        core::Vec1<int> v(6);
        const int steps[6] = {50, -50, -10, -1, 1, 10};
        for (int i = 1; i <= 6; ++i)
            v(i) = steps[i - 1];
        return v;
    }();

    // ---- lag table: row l is lag l - 11 (-10 .. +10); cyrs(1, j), cyrs(2, j) first and last year
    core::Mat1<double> ctab{kLags, kLagSegs};
    core::Mat1<int> cyrs{2, kLagSegs};

    // ---- work arrays (values only within one operation)
    core::Vec1<double> wk1{kYears}, wk2{kYears}, wk3{kYears};
    core::Vec1<int> iwk1{kYears}, iwk2{kYears};
    std::string mess = std::string(140, ' ');

    // Output-type names (11 characters): three raw layouts, two chronology files.
    core::Vec1<std::string> mlab = [] {
        core::Vec1<std::string> v(5);
        const char* names[5] = {"Tucson.prn ", "Heidel.prn ", "Compact.prn", "Index.prn  ", "Column.prn "};
        for (int i = 1; i <= 5; ++i)
            v(i) = names[i - 1];
        return v;
    }();

    // ---- screen records
    core::Vec1<Button> b{kButtons, Button{0, 0, 0, 0, std::string(kLabel, ' '), 0, 0}};
    core::Vec1<std::string> mtext{kMessages, std::string(kLabel, ' ')};
    core::Vec1<Box> madd{kMessages};

    // ---- screen and input state
    int mous = 0;         // button chosen by the last click (0 none)
    int msx = 0, msy = 0; // pointer position of the last cursor read, page units
    int ios = 0;          // status of the last file operation: 0 success, -1 end of file, else errno
    int fileok = 0;       // result of the last existence inquiry

    // ---- saves
    std::string rawsrc; // the file the cores were read from ("" none)
    // The ids of the cores deleted since the cores were read (each as held and as the Tucson
    // layout writes it), for the question before a saved file holding them is replaced.
    std::vector<std::string> deleted_ids;

    bool operator==(const Data&) const = default;
};
inline Data data;

inline core::Vec1<std::string>& nam = data.nam;
inline core::Vec1<int>& fy = data.fy;
inline core::Vec1<int>& ly = data.ly;
inline core::Vec1<int>& yr = data.yr;
inline core::Vec1<int>& ad = data.ad;
inline int& nc = data.nc;
inline int& nd = data.nd;
inline core::Vec1<double>& x = data.x;
inline core::Vec1<double>& tx = data.tx;
inline core::Vec1<double>& ax = data.ax;
inline core::Vec1<int>& xok = data.xok;
inline core::Vec1<std::string>& cnam = data.cnam;
inline core::Vec1<int>& rawok = data.rawok;
inline core::Vec1<int>& rftype = data.rftype;
inline core::Vec1<int>& rfhead = data.rfhead;
inline int& nfil = data.nfil;
inline int& nraw = data.nraw;
inline int& cf = data.cf;
inline core::Mat1<double>& crn = data.crn;
inline core::Mat1<int>& num = data.num;
inline core::Vec1<int>& cfy = data.cfy;
inline core::Vec1<int>& cly = data.cly;
inline core::Vec1<int>& cyr = data.cyr;
inline int& splineon = data.splineon;
inline int& aron = data.aron;
inline int& logon = data.logon;
inline int& ss = data.ss;
inline int& jpr = data.jpr;
inline int& seg = data.seg;
inline int& olap = data.olap;
inline int& sl = data.sl;
inline double& scx = data.scx;
inline double& scy = data.scy;
inline int& indon = data.indon;
inline int& lineon = data.lineon;
inline core::Vec1<int>& chc = data.chc;
inline int& chs = data.chs;
inline int& sccc = data.sccc;
inline int& chok = data.chok;
inline int& tr1 = data.tr1;
inline int& tr2 = data.tr2;
inline int& tr1ok = data.tr1ok;
inline int& tr2ok = data.tr2ok;
inline int& fs = data.fs;
inline int& ls = data.ls;
inline int& ins = data.ins;
inline int& insdel = data.insdel;
inline int& ul = data.ul;
inline double& rgx = data.rgx;
inline double& rgax = data.rgax;
inline int& rgxok = data.rgxok;
inline int& edtree = data.edtree;
inline int& edcol = data.edcol;
inline int& edcols = data.edcols;
inline int& edfs = data.edfs;
inline int& unsaved = data.unsaved;
inline core::Vec1<int>& vv = data.vv;
inline core::Mat1<double>& ctab = data.ctab;
inline core::Mat1<int>& cyrs = data.cyrs;
inline core::Vec1<double>& wk1 = data.wk1;
inline core::Vec1<double>& wk2 = data.wk2;
inline core::Vec1<double>& wk3 = data.wk3;
inline core::Vec1<int>& iwk1 = data.iwk1;
inline core::Vec1<int>& iwk2 = data.iwk2;
inline std::string& mess = data.mess;
inline core::Vec1<std::string>& mlab = data.mlab;
inline core::Vec1<Button>& b = data.b;
inline core::Vec1<std::string>& mtext = data.mtext;
inline core::Vec1<Box>& madd = data.madd;
inline int& mous = data.mous;
inline int& msx = data.msx;
inline int& msy = data.msy;
inline int& ios = data.ios;
inline int& fileok = data.fileok;
inline std::string& rawsrc = data.rawsrc;
inline std::vector<std::string>& deleted_ids = data.deleted_ids;

// Pool position of ring k of slot i.
inline int ring_pos(int i, int k) { return ad(i) + k - 1; }
// The rings of slot i in a pool array, seen as 1 .. yr(i).
template <class T> core::Span1<T> rings(core::Vec1<T>& pool, int i) {
    return core::Span1<T>(pool, ad(i), yr(i));
}
template <class T> core::Span1<const T> rings(const core::Vec1<T>& pool, int i) {
    return core::Span1<const T>(pool, ad(i), yr(i));
}

// Restores the program-start values: a fresh Data (tests call it in SetUp), and the warning
// state of a run (stand::reset_warnings) drawn with Vimo's kit.
void reset();

} // namespace vimodata
