#include "series/store.h"

namespace detdata {

void reset_store() {
    nc = 0;
    nam.fill({});
    for (auto* v : {&fy, &ly, &yr, &ad, &pth, &jdt, &trm, &trr, &tre, &xok, &ccnt, &xfa, &xla, &xaa, &sfy, &sly,
                    &dfy, &dly, &cfy, &cly, &cyr, &mfy, &mly, &myr})
        v->fill(0);
    for (auto* v : {&pthr, &bfdx, &tso, &x, &tx, &fx, &cx, &dx, &ax})
        v->fill(0.0);
    ad(1) = 1;
    cc = 0;
    xfy = xly = xyr = 0;
    for (auto* m : {&xcrn, &xcsd, &xcsm, &mval, &msmo, &mssd, &mserr, &dval, &dsmo, &crn, &met})
        m->fill(0.0);
    for (auto* m : {&xnum, &cok, &mcnt, &mok, &dcnt, &dok, &okc, &num, &okm})
        m->fill(0);
    cur = 0;
    icf = 0;
    lnam.clear();
    cnam.fill({});
    wnam.fill({});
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
    mnam.fill({});
    metn.fill({});
    mfil = 0;
    fm = lm = 0;
}

} // namespace detdata
