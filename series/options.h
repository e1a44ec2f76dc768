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

// ---- option codes (program start: idt -2, the others 0 until the options file is read)
inline int idt = -2;  // detrending method: -2 RCS, 0 none, 1..7 curves, >= 10 spline years, <= -10 spline %
inline int itn = 0;   // transform: 1 none, 2 adaptive power, 3 basal area
inline int rdt = 0;   // RCS curve smoothing 1..7
inline int ind = 0;   // index: 1 ratio, 2 residual
inline int krb = 0;   // chronology mean: 1 arithmetic, 2 biweight
inline int isb = 0;   // variance stabilisation: 1 none, 2 RBAR, 3 high-frequency
inline int sfo = 0;   // signal-free: 1 off, 2 on
inline int poo = 0;   // pith offset: 1 used, 2 not used
inline int src = 0;   // RCS curves: 1 one, 2 srcno groups, 3 chosen per tree
inline int trc = 0;   // RCS curve kind: 1 age, 2 radius class, 3 both
inline int gtr = 0;   // adjustment between RCS curves (Kesta 1..4, Sylvor 1..3)
inline int tst = 0;   // series order 1..7
inline int bfc = 0;   // final chronology from several curves (Kesta 1..5, Sylvor 1..3)
inline int idb = 0;   // index distribution: 1 as computed, 2 normal scores
inline int jrb = 0;   // chronology type: 1 standard, 2 residual, 3 ARS
inline int rft = 0;   // saved raw format: 1 Tucson, 2 Heidelberg, 3 compact
inline int cft = 0;   // saved chronology format: 1 Tucson ".crn", 2 column ".col"
inline int trrok = 0; // RCS selection: 1 builds no curve, 2 builds its detrending curve

// ---- counts
inline int srcno = 0; // number of RCS curves when src is 2 (1..11)
inline int sfono = 0; // most signal-free iterations (2..100)
inline int rdtno = 0; // RCS smoothing spline stiffness (rdt 6: years; rdt 7: negative percent)
inline int gtrno = 0; // cambial age (or radius class) of the ring transform (5..999)
inline int ignor = 0; // number of first rings ignored
inline int idtsl = 0; // stiffness (years) of the curve-fit menu's "Splin 50% Var"
inline int idtsn = 0; // stiffness (negative percent) of the curve-fit menu's "Splin 50% -N"
inline int cdsp = 0;  // stiffness (years) of the smoothed chronologies

namespace detail {
inline core::Vec1<std::string> table(std::initializer_list<const char*> e) {
    core::Vec1<std::string> v(static_cast<int>(e.size()));
    int i = 0;
    for (const char* s : e)
        v(++i) = s;
    return v;
}
} // namespace detail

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
// gtrlab and bfclab differ between Kesta and Sylvor: filled by reset_options() for the program.
inline core::Vec1<std::string> gtrlab =
    detail::table({"No Adjust", "Ring Trans", "Best Fit Tree", "Mean Single"});
inline const core::Vec1<std::string> tstlab = detail::table(
    {"Not Sorted", "Tree Age", "Tree Size", "Growth Rate", "Tree Name", "Pith Year", "Last Year"});
inline core::Vec1<std::string> bfclab =
    detail::table({"Mean trees", "Arith Mn CRN", "CRN Mn=1.0", "Best Fit CRN", "BFM CRN Wt"});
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
inline void reset_options() {
    idt = -2;
    itn = rdt = ind = krb = isb = sfo = poo = src = trc = gtr = tst = bfc = idb = jrb = rft = cft = trrok = 0;
    srcno = sfono = rdtno = gtrno = ignor = idtsl = idtsn = cdsp = 0;
    if (core::sylvor()) {
        gtrlab = detail::table({"No Adjust", "Ring Trans", "Mean Single"});
        bfclab = detail::table({"Mean trees", "Arith Mn CRN", "CRN Mn=1.0"});
    } else {
        gtrlab = detail::table({"No Adjust", "Ring Trans", "Best Fit Tree", "Mean Single"});
        bfclab = detail::table({"Mean trees", "Arith Mn CRN", "CRN Mn=1.0", "Best Fit CRN", "BFM CRN Wt"});
    }
}

} // namespace detdata
