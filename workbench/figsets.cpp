/*
 * Fills a figure set's label table and holds a screen until its button is clicked; the nat98
 * routines apply both to set 7, ignoring the entry numbers they are passed.
 */
#include "workbench/figsets.h"

#include <fmt/format.h>

#include "core/text.h"
#include "series/screen.h"
#include "utils/mouse.h"

namespace figsets {

namespace {
constexpr int kContinue = 272;
constexpr const char* kExit = "Exit end align";
constexpr const char* kSave = "Save this plot";
} // namespace

void fill_labels(core::Vec1<std::string>& labels, const char* exit, const char* save) {
    // The number is padded to two places, so entry 3 reads "( 3)" and entry 12 "(12)".
    for (int n = 1; n <= kEntries; ++n)
        labels(n) = core::pad(fmt::format("({:2d})", n), kLabelWidth);
    // Must follow the loop, which also numbers entries 1 and 2 and would overwrite these texts.
    labels(1) = core::pad(exit, kLabelWidth);
    labels(2) = core::pad(save, kLabelWidth);
}

void wait_continue(int help) {
    detdata::b(kContinue).on = 1;
    for (int i = 1; i <= 50; ++i) {
        stand::but_draw(kContinue, "");
        crcsutil::mouse_click(help, kContinue, kContinue);
        if (detdata::mous == kContinue)
            break;
    }
    // Reached after a click on the button and also after 50 passes without one; the caller is not
    // told which.
    detdata::b(kContinue).on = 0;
}

} // namespace figsets

namespace nat98 {
void nat98_val() { figsets::fill_labels(natnam, figsets::kExit, figsets::kSave); }
void nat98s(int, int) { figsets::wait_continue(3); }
} // namespace nat98
