/*
 * Points the shared rescaling study at one pair of ring-width files: resc_tthh fills the path and
 * label slots, runs the study and records success in data.tthh_ready. resc_tthhd reads that flag
 * and returns without drawing unless it says rescale, so the study must run before the figure.
 */
#include "figures/scand/tthh/rescale_tthh.h"

#include <string>
#include <vector>

#include "core/text.h"
#include "figures/common/rescale.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "series/store.h"

namespace scand {

namespace {

constexpr const char* kOrig = "../../raw/tthh/tthh_orig.raw";
constexpr const char* kUpda = "../../raw/tthh/tthh_upda.raw";

} // namespace

void resc_tthh() {
    // Cleared first, so that a failed run also blocks the figure of an earlier successful one.
    data.tthh_ready = TthhReady::none;
    study::set_path(1, kOrig);
    study::set_path(2, kUpda);
    study::set_path(3, rescale::adjusted_name(kOrig));
    study::set_path(4, rescale::adjusted_pith(kOrig));
    study::set_label(1, "TTHH Original");
    study::set_label(2, "TTHH Update");
    study::set_label(3, "TTHHadj.raw");
    study::set_label(4, "Mean TRW");
    const rescale::Study s{"TTHH", kOrig, kUpda, rescale::Kind::width, "Rescale_tthh.prn", false};
    if (rescale::run(s))
        data.tthh_ready = TthhReady::rescale;
}

bool resc2_tthh(int m, std::vector<std::string>& lines, double& fmean, double& fsd) {
    return rescale::pass(rescale::Kind::width, m, lines, study::file_part(kOrig), fmean, fsd);
}

void resc_tthhd() {
    if (data.tthh_ready != TthhReady::rescale)
        return;
    rescale::Ranges r;
    r.fixed = true;
    r.age_hi = 0.6;
    r.year_hi = 2.5;
    rescale::draw(r);
}

} // namespace scand
