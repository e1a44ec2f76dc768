/*
 * Prepares and draws the RBar and EPS report of the list's current file. The first step reads the
 * series, sets the standardisation options and has the running EPS code fill the bank and write
 * the report; the second draws from what that left behind. They share the global store and the
 * ready flag, so the report must run before its figure.
 */
#include "reports/eps_report.h"

#include <string>

#include "core/text.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "utils/options_file.h"
#include "utils/running_eps.h"

namespace rfigs {

void eps_prep(int mode) {
    using namespace detdata;
    eps_ready = false;
    if (cf < 1 || cf > kListCap)
        return;
    nc = 0;
    const int keep = cf;
    if (!stand::read_rft(core::rtrim(cnam(cf))))
        return;
    const std::string shortname = core::rtrim(wnam(cf));
    cnam(60) = shortname;
    wnam(61) = shortname;
    std::string name = "EPS_";
    // Cuts a dot and three-letter extension: "S88G08.mxd" gives "EPS_S88G08.prn". Names of four
    // characters or fewer give "EPS_.prn", and the test keeps the unsigned subtraction from
    // wrapping.
    if (shortname.size() > 4)
        name += shortname.substr(0, shortname.size() - 4);
    name += ".prn";
    cnam(62) = name;
    stand::OutFile out;
    out.open(name, false, "Open");

    // The defaults come first so that they cannot undo the choices below.
    crcsutil::det_default();
    sfo = 2;
    idt = -2;
    if (mode == 1) {
        src = 2;
        srcno = 2;
        cnam(61) = "Two-Curve, Signal-Free RCS";
    } else {
        src = 1;
        srcno = 1;
        cnam(61) = "One-Curve, Signal-Free RCS";
    }
    cf = 1;
    crcsutil::eps_prep1(50, out, name);
    eps_ready = true;
    out.close("Write", name);
    cf = keep;
}

void eps_prep2d() {
    using namespace detdata;
    if (!eps_ready)
        return;
    crcsutil::eps_draw({2400,
                        0.0,
                        0.99,
                        450,
                        1050,
                        0.5,
                        1.0,
                        1,
                        true,
                        {{core::pad(cnam(60), 60), 300}, {core::pad(cnam(61), 60), 1200}}});
}

} // namespace rfigs
