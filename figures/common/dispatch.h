// The frame every figure set's browser entry runs in: the set's label table filled from its
// labelled entries, and its dispatcher, which runs a chosen entry's study and then its drawing
// routine, on "Save this plot" (entry 2) draws the previous entry's figure again into the set's
// EPS file (a file of an earlier run only at the next click) and shows "Saved <file>" at the top
// of the page, and then waits for "Continue".
//
// A set declares, at namespace scope of its dispatcher file:
//   const study::Label kLabels[] = {{1, "Exit end align"}, {2, "Save this plot"}, {3, "( 3) ..."}};
//   const study::Binding kBindings[] = {{3, fig2, 0, fig2d, 0}, {48, grid_comp, 0, nullptr, 0}};
//   const study::Frame kFrame{"yamal/ym1", kBindings};
// and its routines are then study::fill_labels(names, kLabels) and study::dispatch(kFrame, cur, prev).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/array.h"
#include "platform/gfx.h"
#include "utils/figure_note.h"
#include "utils/mouse.h"

namespace study {

// The buttons of the browser the dispatcher touches: the label grid and "Continue".
inline constexpr int kLabelGrid = 271, kContinue = 272;
inline constexpr int kLabelWidth = 30;
// Entry 2's label in every set: the button a question about replacing its file names.
inline constexpr const char* kSaveLabel = "Save this plot";

// An entry that carries a text of its own.
struct Label {
    int n;
    const char* text;
};

// What an entry runs: its study with its argument, then its drawing routine with its argument
// (the figure that "Save this plot" draws again). Either routine may be absent (nullptr).
struct Binding {
    int entry;
    void (*study)(int);
    int study_arg;
    void (*draw)(int);
    int draw_arg;
};

// An input that another entry of the set writes, or that the user's choice of list gives: when
// `file` is missing as `entry` starts, the entry first says "Run entry <writer> first" (or `hint`),
// then runs and says its own message about the file.
struct Need {
    int entry;
    const char* file; // nullptr: path() names it
    int writer;       // 0: `hint` says what to do
    // For an input whose name follows the state (the current region's folder, the current file).
    std::string (*path)() = nullptr;
    const char* hint = nullptr;
};

// What a set's dispatcher differs in.
struct Frame {
    // The EPS name before the entry's two digits: "yamal/ym1" saves entry 5 as "yamal/ym105.eps".
    const char* save;
    std::span<const Binding> bindings;
    // Help page of the Continue wait's clicks.
    int help = crcsutil::kContinueHelp;
    // Whether each pass of the wait highlights the browser's label grid.
    bool highlight_grid = true;
    // The entries' inputs written by other entries.
    std::span<const Need> needs = {};
    // What the saved file of an entry holds where it differs from the screen's figure (empty:
    // nothing to say); the dispatcher then says "<file> holds <it>".
    std::string (*saved)(int entry) = nullptr;
};

// The plotting layer's settings that the last screen drawing of an entry started from, kept so
// that "Save this plot" draws the entry's figure from them again. Written by: dispatch. Worker
// threads: none read it.
struct DispatchData {
    std::string save;    // the EPS prefix of the frame whose entry ran last; empty: none yet
    int entry = 0;       // that entry
    gfx::Settings start; // the settings its drawing started from
    std::string note;    // its line when it drew no figure (no_figure_line); empty when it drew

    bool operator==(const DispatchData&) const = default;
};
inline DispatchData dispatch_data;

// Restores the program-start values: a fresh DispatchData.
inline void reset_dispatch() { core::renew(dispatch_data); }

// names(n) := "(nn)" (the number right-aligned in two places) for every entry, then each label's
// text; all blank-padded to kLabelWidth.
void fill_labels(core::Vec1<std::string>& names, std::span<const Label> labels);

// The binding of an entry; nullptr when the entry runs nothing.
const Binding* bound(std::span<const Binding> bindings, int entry);

// The line an entry that draws no figure leaves on the page, naming the files it wrote:
// "Entry 48 wrote PY_Clim.prn and ClimVar.prn; no figure", "Entry 12 wrote no file; no figure".
using crcsutil::no_figure_line;

// "Run entry 48 first", "Run entries 79 and 80 first" for the writers of entry's needs whose
// files are missing, else the hint of the first such need without a writer; empty when none is.
std::string run_first(std::span<const Need> needs, int entry);

// Runs entry cur, prev being the entry chosen before it, on the cleared page and without axis
// names (a figure names its own axes):
// - cur 2: the file save + prev in two digits + ".eps", through crcsutil::save_figure: a file of
//   an earlier run asks first ("click Save this plot again to replace it"), writes nothing, sets
//   crcsutil::data.figure_asked and returns at once, without the Continue wait, so that the
//   browser's next click answers it; else, when the file can be created (else the "Open" box
//   and nothing written), the drawing routine bound to prev, with its argument, draws into it
//   from the settings its last screen drawing started from (when prev of this frame drew last);
//   when that draws nothing, prev's no-figure line goes into the file instead ("Entry 3: no
//   figure" when prev of this frame did not run last); the screen is reopened after, with the
//   settings it had before, and, when the file was written whole, the frame's `saved` text for
//   prev, when there is one, is said;
// - a bound entry: the run_first message when one of its needs is missing as it starts, its
//   study, then its drawing routine, whose starting settings are kept;
// - an entry that draws nothing (a report, a blank label, a drawing routine whose study did not
//   finish) shows its no-figure line, naming the files that its study opened for writing, or
//   when it wrote none the first thing it said.
// Then the drawing settings in force as it was called are put back, and the Continue wait.
void dispatch(const Frame& frame, int cur, int prev);

// Shows "Continue" and waits for a click on it, at most 50 clicks, with help page `help`, each
// pass highlighting the label grid when `highlight_grid`; hides "Continue" again.
void wait_continue(int help = crcsutil::kContinueHelp, bool highlight_grid = true);

} // namespace study
