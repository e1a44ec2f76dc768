// Check of the option codes and counts of a batch entry (see par_valid.h).
#include "engine/par_valid.h"

#include <string>

#include "core/message.h"
#include "core/text.h"
#include "series/options.h"

namespace stand {

// Repairs are stored at once and later checks read them, so the order of the steps matters. Under
// RCS an src of 4 becomes 1, and that 1 then refuses gtr 2 and forces bfc to 1. Each value is
// replaced before its message is shown, so it already holds while the message waits.
void par_valid(std::string_view prefix) {
    using namespace detdata;
    const std::string who = core::rtrim(prefix);
    auto report = [&](const char* text) { core::message(who + text); };
    auto out = [](int v, int lo, int hi) { return v < lo || v > hi; };
    const int level = gtr_count(); // last gtr code: the level against the single all-series curve

    // The outer range has gaps that are refused too: 9 and -9 become 2, while 10 and -10 pass.
    if (out(idt, kSplinePercentLeast, kSplineYearsMost) || idt == -1 || idt == 8 || idt == 9 ||
        (idt >= -9 && idt <= -3)) {
        idt = 2;
        report(" Invalid IDT, NEXP used");
    }
    // Taken after the repair of idt: an idt of 8 is 2 by now, so the checks meant for RCS are
    // skipped and rdt and src keep even values out of range.
    const bool rcs = idt == -2;
    if (out(itn, 1, 3)) {
        itn = 1;
        report(" Invalid ITN, No transform used");
    }
    if (rcs && out(rdt, 1, 7)) {
        rdt = 1;
        report(" Invalid RDT, Age Dependant used");
    }
    if (out(ind, 1, 2)) {
        ind = 1;
        report(" Invalid IND, Ratio used");
    }
    if (out(krb, 1, 2)) {
        krb = 1;
        report(" Invalid KRB, Arith mean used");
    }
    if (out(isb, 1, 3)) {
        isb = 2;
        report(" Invalid ISB, Variance stabilised");
    }
    if (out(sfo, 1, 2)) {
        sfo = 2;
        report(" Invalid SFO, Sig Free used");
    }
    if (out(poo, 1, 2)) {
        poo = 1;
        report(" Invalid POO, Pith offset used");
    }
    if (rcs && out(src, 1, 3)) {
        src = 1;
        report(" Invalid SRC, Single RCS used");
    }
    // With a curve fit a trc below 1 is accepted; above 3 it is refused in both cases.
    if (trc > 3 || (rcs && trc < 1)) {
        trc = 1;
        report(" Invalid TRC");
    }
    // The level against the single curve is refused with the adaptive power transform or
    // residual indices, as the RCS menu refuses it.
    if (out(gtr, 1, level) || (gtr == 2 && (!rcs || src == 1)) || (gtr == level && (itn == 2 || ind == 2))) {
        gtr = 1;
        report(" Invalid GTR, No transform");
    }
    if (out(tst, 1, 7)) {
        tst = 4;
        report(" Invalid TST, Sort by growth rate");
    }
    // Without several RCS curves bfc has one possible value, so it is set to 1 with no message.
    if (!rcs || src == 1) {
        bfc = 1;
    } else if (out(bfc, 1, bfc_count())) {
        bfc = 1;
        report(" Invalid BFC, Mean of trees used");
    }
    if (out(idb, 1, 2)) {
        idb = 1;
        report(" Invalid IDB, Distribution unchanged");
    }
    if (out(jrb, 1, 3)) {
        jrb = 1;
        report(" Invalid JRB, Standard chronology used");
    }
    // From here on the counts are replaced without a message.
    if (out(srcno, 1, kCurvesMost))
        srcno = 1;
    if (out(sfono, kSfIterationsLeast, kSfIterationsMost))
        sfono = 10;
    // The range depends on rdt alone, even with a curve fit: 60 is kept for rdt 6 but becomes -10
    // for rdt 7. Other rdt codes leave rdtno as it is.
    if (rdt == 6 && out(rdtno, 5, 999))
        rdtno = 60;
    else if (rdt == 7 && out(rdtno, -999, -5))
        rdtno = -10;
    if (out(gtrno, 5, 999))
        gtrno = 50;
}

} // namespace stand
