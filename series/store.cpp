#include "series/store.h"

namespace detdata {

void reset_store() {
    nc = 0;
    nam.fresh_zero();
    for (auto* v : {&fy,  &ly,  &yr,  &ad,  &pth, &jdt, &trm, &trr, &tre, &xok, &ccnt, &xfa,
                    &xla, &xaa, &sfy, &sly, &dfy, &dly, &cfy, &cly, &cyr, &mfy, &mly,  &myr})
        v->fresh_zero();
    for (auto* v : {&pthr, &bfdx, &tso, &x, &tx, &fx, &cx, &dx, &ax})
        v->fresh_zero();
    ad(1) = 1;
    cc = 0;
    xfy = xly = xyr = 0;
    for (auto* m : {&xcrn, &xcsd, &xcsm, &mval, &msmo, &mssd, &mserr, &dval, &dsmo, &crn, &met})
        m->fresh_zero();
    for (auto* m : {&xnum, &cok, &mcnt, &mok, &dcnt, &dok, &okc, &num, &okm})
        m->fresh_zero();
    cur = 0;
    icf = 0;
    lnam.clear();
    cnam.fresh_zero();
    wnam.fresh_zero();
    nfil = cf = 0;
    lfileok = chronok = fileok = 0;
    dirc.clear();
    namc.clear();
    dirr.clear();
    namr.clear();
    append = 0;
    mess.clear();
    ios = 0;
    mcf = 0;
    mnam.fresh_zero();
    metn.fresh_zero();
    mfil = 0;
    fm = lm = 0;
    toplin = 1;
    botlin = 0;
}

} // namespace detdata
