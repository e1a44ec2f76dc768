/*
 * Runs the rescaling of one sample group against a reference and draws the outcome. rescale_pol
 * turns a case number into paths and labels in the shared cnam and wnam slots; resc_pol reads the
 * two input paths back from there, derives the output names and calls the shared rescaling code.
 * The slots must therefore be filled before resc_pol is called on its own.
 */
#include "figures/polar_urals_uncertainty/rescale_pol.h"

#include <string>

#include "core/text.h"
#include "figures/common/rescale.h"
#include "figures/common/study.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "series/store.h"

namespace yamal2 {

namespace {

// Paths are relative to the polar folder, except that a reference starting with "../" is taken
// from the raw folder above it. Kind is 1 for densities and 2 for widths.
struct Case {
    const char* group;
    const char* reference;
    int kind;
};

// Cases 1 to 13: folders under "../../raw/polar/" (the last case's reference under raw/yam).
const Case kCases[13] = {
    {"poula/poluroot.raw", "poula/polustem.raw", 2},
    {"poula/poluroot.mxd", "poula/polustem.mxd", 1},
    {"poula/pou_la_mod.raw", "poula/pou_la_stem.raw", 2},
    {"poula/pou_la_mod.mxd", "poula/pou_la_stem.mxd", 1},
    {"poula/polustem.raw", "poula/pou_la_stem.raw", 2},
    {"poula/polustem.mxd", "poula/pou_la_stem.mxd", 1},
    {"purla/purlax.raw", "poula/poupolux.raw", 2},
    {"purla/purlax.mxd", "poula/poupolux.mxd", 1},
    {"poula/polurulax.raw", "poula/pou_la_stem.raw", 2},
    {"poula/polurulax.mxd", "poula/pou_la_stem.mxd", 1},
    {"purla/purlasi_scm.raw", "purla/purlasim.raw", 2},
    {"purla/purlasi_scm.mxd", "purla/purlasim.mxd", 1},
    {"polar.raw", "../yam/yml-all.raw", 2},
};

} // namespace

void rescale_pol(int k) {
    // Returns before the ready flag is touched, so an earlier finished run can still be drawn.
    if (k < 1 || k > 13)
        return;
    const Case& c = kCases[k - 1];
    const std::string group = std::string("../../raw/polar/") + c.group;
    // For case 13 the first three characters are skipped: "../yam/yml-all.raw" becomes
    // "../../raw/yam/yml-all.raw".
    const std::string ref = std::string(c.reference).starts_with("../")
                                ? std::string("../../raw/") + (c.reference + 3)
                                : std::string("../../raw/polar/") + c.reference;
    study::set_path(1, group);
    study::set_path(2, ref);
    // Label 3 is left to resc_pol, which derives it from label 1, so label 1 has to be set first.
    study::set_label(1, study::file_part(group));
    study::set_label(2, study::file_part(ref));
    study::set_label(4, c.kind == 2 ? "Mean TRW" : "Mean MXD");
    resc_pol(c.kind);
}

void resc_pol(int kind) {
    using namespace detdata;
    data.rescale_ready = false;
    // Trailing blanks are cut before names are derived: "poluroot.raw" leads to "polurootadj.raw"
    // and "polurootadj.pth".
    const std::string group = core::rtrim(cnam(1));
    study::set_path(3, rescale::adjusted_name(group));
    study::set_path(4, rescale::adjusted_pith(group));
    study::set_label(3, rescale::adjusted_name(core::rtrim(wnam(1))));
    const rescale::Study s{"Polar Urals",        group,
                           core::rtrim(cnam(2)), kind == 1 ? rescale::Kind::density : rescale::Kind::width,
                           "Rescale_Pol.prn",    true};
    // A failed run returns false, which keeps rescale_pold from drawing.
    data.rescale_ready = rescale::run(s);
}

bool resc2_pol(int kind, int ng, std::vector<std::string>& lines, double& fmean, double& fsd) {
    return rescale::pass(kind == 1 ? rescale::Kind::density : rescale::Kind::width, ng, lines,
                         study::file_part(detdata::cnam(1)), fmean, fsd);
}

void rescale_pold() {
    if (data.rescale_ready)
        rescale::draw({});
}

} // namespace yamal2
