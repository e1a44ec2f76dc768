#include "compare/chrondata.h"

namespace chrondata {

void reset() {
    dsfy = dsly = drawon = psyear = 0;
    rrb.fill(0.0);
    for (auto* m : {&xtt, &xte, &xtl, &rgx, &covb, &evec, &rga})
        m->fresh_zero();
    xt95.fresh_zero();
    blank95 = 0;
    xco.fill(0);
    xro.fill(0);
    xcf = xrf = xcx = xcy = lcoll = lrow = xs = ys = 0;
    rgfy = rgly = 0;
    rgconst = savres = itail = rgmod = nperm = rgnom = 0;
    rgy.fill(0.0);
    rgr.fill(0.0);
    rgcol = 0;
    eval.fill(0.0);
    pct.fill(0.0);
}

} // namespace chrondata
