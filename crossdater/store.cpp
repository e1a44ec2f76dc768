#include "crossdater/store.h"

#include <string>

namespace vimodata {

void reset() {
    nam.fill(std::string(kId, ' '));
    for (auto* v : {&fy, &ly, &yr, &ad, &xok, &rawok, &rftype, &rfhead, &cfy, &cly, &cyr, &chc, &iwk1, &iwk2})
        v->fresh_zero();
    for (auto* v : {&x, &tx, &ax, &wk1, &wk2, &wk3})
        v->fresh_zero();
    ad(1) = 1;
    nc = nd = 0;
    cnam.fill(std::string(kLabel, ' '));
    nfil = nraw = cf = 0;
    crn.fresh_zero();
    num.fresh_zero();

    splineon = aron = logon = 1;
    ss = 32;
    jpr = 11;
    seg = 50;
    olap = 25;
    sl = 100;
    scx = 2500.0 / sl;
    scy = -1400.0 / 30;
    indon = lineon = 1;

    chs = 0;
    sccc = 0;
    chok = 1;

    tr1 = tr2 = tr1ok = tr2ok = 0;
    fs = ls = 0;
    ins = insdel = ul = 0;
    rgx = rgax = 0.0;
    rgxok = 0;
    edtree = edcol = edcols = edfs = 0;
    const int steps[6] = {50, -50, -10, -1, 1, 10};
    for (int i = 1; i <= 6; ++i)
        vv(i) = steps[i - 1];
    ctab.fill(0.0);
    cyrs.fill(0);
    mess = std::string(140, ' ');

    const char* names[5] = {"Tucson.prn ", "Heidel.prn ", "Compact.prn", "Index.prn  ", "Column.prn "};
    for (int i = 1; i <= 5; ++i)
        mlab(i) = names[i - 1];

    for (auto& btn : b) {
        btn = Button{};
        btn.label = std::string(kLabel, ' ');
    }
    mtext.fill(std::string(kLabel, ' '));
    madd.fill(Box{});

    mous = msx = msy = 0;
    ios = 0;
    fileok = 0;
}

} // namespace vimodata
