/*
 * Maps option codes to entries of the label tables, gives the number of adjustment and
 * final-chronology choices, and puts the options back to their start values. The two counts ask
 * core::sylvor() at each call, while the matching tables are filled by reset_options, so the
 * program has to be set before the reset for counts and tables to agree.
 */
#include "engine/options.h"

#include "core/program.h"
#include "core/text.h"

namespace detdata {

int idt_entry(int code) {
    if (code >= -2 && code <= 7)
        return code + 3;
    if (code >= 10)
        return 11;
    if (code <= -10)
        return 12;
    return 2;
}

std::string label14(const core::Vec1<std::string>& table, int code) {
    // Tables count from 1, so code 0, which reset_options gives itn, yields 14 blanks.
    if (code < 1 || code > table.size())
        return core::pad("", 14);
    return core::pad(table(code), 14);
}

int gtr_count() { return core::sylvor() ? 3 : 4; }
int bfc_count() { return core::sylvor() ? 3 : 5; }

void reset_options() {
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
