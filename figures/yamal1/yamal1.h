// The Yamal and Polar Urals figure set: figure set 3 of Sylvor's browser. Its label table of 90
// entries, the routine that fills it, and its dispatcher, which runs a chosen entry's study and
// then its drawing routine, writes the previous entry's figure to "yamal/ym1NN.eps" on "Save
// this plot", and waits for "Continue".
#pragma once

#include <string>
#include <string_view>

#include "core/array.h"
#include "figures/yamal1/yamal1_data.h"

namespace yamal1 {

// The set's name in its studies' end message ("Yamal data missing - study ended").
inline constexpr std::string_view kSet = "Yamal";

// Entry n's label as the browser shows it, blank-padded to 30 characters.
inline core::Vec1<std::string>& y1nam = data.y1nam;

// Fills y1nam: the set's labelled entries, every other entry its number "(nn)".
void yam1_val();

// Runs entry cur (2 to 90), prev being the entry chosen before it (study::dispatch): entry 2
// draws the figure of entry prev again into "yamal/ym1" + prev in two digits + ".eps"; a bound
// entry runs its study, then its drawing routine; then the Continue wait.
void yam1v(int cur, int prev);

} // namespace yamal1
