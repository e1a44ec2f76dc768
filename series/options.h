// The standardisation option codes and counts, and their 14-character label tables.
// Header-only module data: the series files' writers and sorting read these too.
// The label of a code c is entry c of its table; the detrending code's table starts at code
// -2 (see idt_entry). Labels are held without their trailing blanks.
#pragma once

#include <string>

#include "core/array.h"
#include "core/program.h"
#include "core/text.h"

namespace detdata {

namespace detail {
inline core::Vec1<std::string> table(std::initializer_list<const char*> e) {
    core::Vec1<std::string> v(static_cast<int>(e.size()));
    int i = 0;
    for (const char* s : e)
        v(++i) = s;
    return v;
}
// The tree-adjustment and group-chronology labels of the running program.
inline core::Vec1<std::string> gtr_table() {
    if (core::sylvor())
        return table({"No Adjust", "Ring Trans", "Mean Single"});
    return table({"No Adjust", "Ring Trans", "Best Fit Tree", "Mean Single"});
}
inline core::Vec1<std::string> bfc_table() {
    if (core::sylvor())
        return table({"Mean trees", "Arith Mn CRN", "CRN Mn=1.0"});
    return table({"Mean trees", "Arith Mn CRN", "CRN Mn=1.0", "Best Fit CRN", "BFM CRN Wt"});
}
} // namespace detail

// The stiffness (years) of the smoothed chronology that the user has not chosen: what the
// set-up gives, what the display menu shows and what every rebuild smooths with.
inline constexpr int kSmoothStiffness = 40;
// The stiffnesses (years) of the smoothed chronologies that the typed fields of both programs
// take (the display menu's, Sylvor's comparison menu's) and that a rebuild keeps: four digits,
// as the options file holds them.
inline constexpr int kStiffnessLeast = 5, kStiffnessMost = 9999;

// The counts the engine can use, as the typed fields take them and the batch check accepts them.
inline constexpr int kCurvesMost = 11;                                // srcno, from 1
inline constexpr int kSfIterationsLeast = 2, kSfIterationsMost = 100; // sfono
// First rings ignored: the field and the options file hold three digits.
inline constexpr int kIgnoreMost = 999;
// Curve-fit splines (idt): 10 to 9999 years, or -999 to -10 percent of a series' length.
inline constexpr int kSplineYearsLeast = 10, kSplineYearsMost = 9999;
inline constexpr int kSplinePercentLeast = -999, kSplinePercentMost = -10;

// The option codes and counts, with the program's gtrlab and bfclab tables.
// Written by: the options file reader, the option buttons of the standardisation menus, the
// parameter check and the studies that set their own options. Worker threads: the engine's
// per-series workers read it while they run; none writes it.
struct OptionData {
    // ---- option codes (program start: idt -2, the others 0 until the options file is read)
    int idt = -2;  // detrending method: -2 RCS, 0 none, 1..7 curves, >= 10 spline years, <= -10 spline %
    int itn = 0;   // transform: 1 none, 2 adaptive power, 3 basal area
    int rdt = 0;   // RCS curve smoothing 1..7
    int ind = 0;   // index: 1 ratio, 2 residual
    int krb = 0;   // chronology mean: 1 arithmetic, 2 biweight
    int isb = 0;   // variance stabilisation: 1 none, 2 RBAR, 3 high-frequency
    int sfo = 0;   // signal-free: 1 off, 2 on
    int poo = 0;   // pith offset: 1 used, 2 not used
    int src = 0;   // RCS curves: 1 one, 2 srcno groups, 3 chosen per tree
    int trc = 0;   // RCS curve kind: 1 age, 2 radius class, 3 both
    int gtr = 0;   // adjustment between RCS curves (Kesta 1..4, Sylvor 1..3)
    int tst = 0;   // series order 1..7
    int bfc = 0;   // final chronology from several curves (Kesta 1..5, Sylvor 1..3)
    int idb = 0;   // index distribution: 1 as computed, 2 normal scores
    int jrb = 0;   // chronology type: 1 standard, 2 residual, 3 ARS
    int rft = 0;   // saved raw format: 1 Tucson, 2 Heidelberg, 3 compact
    int cft = 0;   // saved chronology format: 1 Tucson ".crn", 2 column ".col"
    int trrok = 0; // RCS selection: 1 builds no curve, 2 builds its detrending curve

    // ---- counts
    int srcno = 0; // number of RCS curves when src is 2 (1..11)
    int sfono = 0; // most signal-free iterations (2..100)
    int rdtno = 0; // RCS smoothing spline stiffness (rdt 6: years; rdt 7: negative percent)
    int gtrno = 0; // cambial age (or radius class) of the ring transform (5..999)
    int ignor = 0; // number of first rings ignored (0..kIgnoreMost)
    int idtsl = 0; // stiffness (years) of the curve-fit menu's "Splin 50% Var"
    int idtsn = 0; // stiffness (negative percent) of the curve-fit menu's "Splin 50% -N"
    int cdsp = 0;  // stiffness (years) of the smoothed chronologies (kSmoothStiffness unless chosen)

    // ---- label tables that differ between Kesta and Sylvor (made for the running program)
    core::Vec1<std::string> gtrlab = detail::gtr_table();
    core::Vec1<std::string> bfclab = detail::bfc_table();

    bool operator==(const OptionData&) const = default;
};
inline OptionData option_data;

inline int& idt = option_data.idt;
inline int& itn = option_data.itn;
inline int& rdt = option_data.rdt;
inline int& ind = option_data.ind;
inline int& krb = option_data.krb;
inline int& isb = option_data.isb;
inline int& sfo = option_data.sfo;
inline int& poo = option_data.poo;
inline int& src = option_data.src;
inline int& trc = option_data.trc;
inline int& gtr = option_data.gtr;
inline int& tst = option_data.tst;
inline int& bfc = option_data.bfc;
inline int& idb = option_data.idb;
inline int& jrb = option_data.jrb;
inline int& rft = option_data.rft;
inline int& cft = option_data.cft;
inline int& trrok = option_data.trrok;
inline int& srcno = option_data.srcno;
inline int& sfono = option_data.sfono;
inline int& rdtno = option_data.rdtno;
inline int& gtrno = option_data.gtrno;
inline int& ignor = option_data.ignor;
inline int& idtsl = option_data.idtsl;
inline int& idtsn = option_data.idtsn;
inline int& cdsp = option_data.cdsp;
inline core::Vec1<std::string>& gtrlab = option_data.gtrlab;
inline core::Vec1<std::string>& bfclab = option_data.bfclab;

// ---- label tables (entry 1 first)
inline const core::Vec1<std::string> idtlab = detail::table(
    {"RCS method", "Not used", "No Detrend", "Exp/Any Line", "Exp/Neg Line", "Sloping line", "Neg Slope Line",
     "Horiz Line", "Hugershoff", "General Exp", "Splin 50% Var", "Splin 50% -N"});
inline const core::Vec1<std::string> itnlab = detail::table({"No Transform", "Adaptive Power", "Basal Area"});
inline const core::Vec1<std::string> rdtlab = detail::table(
    {"Age Dep Smo", "No Smooth", "Neg Exp Smo", "Trend Smooth", "Huger Smo", "Splin 50% Var", "Splin 50% N"});
inline const core::Vec1<std::string> indlab = detail::table({"Ratios", "Residuals"});
inline const core::Vec1<std::string> krblab = detail::table({"Arith Mean", "Robust Mean"});
inline const core::Vec1<std::string> isblab = detail::table({"Var.Stab Off", "RBAR Stab On", "HF Stabilise"});
inline const core::Vec1<std::string> sfolab = detail::table({"Sig Free Off", "Sig Free On"});
inline const core::Vec1<std::string> poolab = detail::table({"PO on", "PO off"});
inline const core::Vec1<std::string> srclab = detail::table({"Single RCS", "Multi RCS", "Select RCS"});
inline const core::Vec1<std::string> trclab = detail::table({"Age RCS", "Diam RCS", "Age+Diam RCS"});
inline const core::Vec1<std::string> tstlab = detail::table(
    {"Not Sorted", "Tree Age", "Tree Size", "Growth Rate", "Tree Name", "Pith Year", "Last Year"});
inline const core::Vec1<std::string> idblab = detail::table({"Ratios CRN", "Normal CRN"});
inline const core::Vec1<std::string> jrblab = detail::table({"STD Chron", "RES Chron", "ARS Chron"});
inline const core::Vec1<std::string> rftlab = detail::table({"Tucson Data", "Heidelberg", "Compact Data"});
inline const core::Vec1<std::string> cftlab = detail::table({"Tucson CRN", "Column Format"});
inline const core::Vec1<std::string> trrlab = detail::table({"No RCS", "As DET"});

// Entry of idtlab (and crtyp) for a detrending code: idt + 3 for -2..9 (8 and 9 are the two
// spline methods), 11 for splines of 10 years and more, 12 for percentage splines (-10 and
// less); 2 ("Not used") for the codes -9..-3 that no method has.
inline int idt_entry(int code) {
    if (code >= -2 && code <= 9)
        return code + 3;
    if (code >= 10)
        return 11;
    if (code <= -10)
        return 12;
    return 2;
}

// The 14-character label (blank-padded) of entry `code` of a table; blanks when out of range.
inline std::string label14(const core::Vec1<std::string>& table, int code) {
    if (code < 1 || code > table.size())
        return core::pad("", 14);
    return core::pad(table(code), 14);
}

// Number of codes of gtr and bfc in the running program (Kesta 4 and 5, Sylvor 3 and 3).
inline int gtr_count() { return core::sylvor() ? 3 : 4; }
inline int bfc_count() { return core::sylvor() ? 3 : 5; }

// Every option code and count at one moment, to be put back later as a whole.
struct OptionSet {
    int idt, itn, rdt, ind, krb, isb, sfo, poo, src, trc, gtr, tst, bfc, idb, jrb, rft, cft, trrok;
    int srcno, sfono, rdtno, gtrno, ignor, idtsl, idtsn, cdsp;
    bool operator==(const OptionSet&) const = default;
};

inline OptionSet current_options() {
    return {idt, itn, rdt, ind, krb,   isb,   sfo,   poo,   src,   trc,   gtr,   tst,   bfc,
            idb, jrb, rft, cft, trrok, srcno, sfono, rdtno, gtrno, ignor, idtsl, idtsn, cdsp};
}

inline void set_options(const OptionSet& o) {
    idt = o.idt, itn = o.itn, rdt = o.rdt, ind = o.ind, krb = o.krb, isb = o.isb, sfo = o.sfo, poo = o.poo;
    src = o.src, trc = o.trc, gtr = o.gtr, tst = o.tst, bfc = o.bfc, idb = o.idb, jrb = o.jrb, rft = o.rft;
    cft = o.cft, trrok = o.trrok;
    srcno = o.srcno, sfono = o.sfono, rdtno = o.rdtno, gtrno = o.gtrno, ignor = o.ignor, idtsl = o.idtsl;
    idtsn = o.idtsn, cdsp = o.cdsp;
}

// Restores the program-start values of the codes, counts and the program's label tables.
inline void reset_options() { core::renew(option_data); }

} // namespace detdata
