// The odds figure set: figure set 5 of Sylvor's browser, a few studies of the Polar Urals stem
// and living collections and of the curve choice of negative-exponential detrending. Its label
// table of 90 entries, the routine that fills it, and its dispatcher, which writes the previous
// entry's figure to "other/othNN.eps" on "Save this plot".
#pragma once

#include <string>
#include <string_view>

#include "core/array.h"
#include "figures/odds/odds_data.h"

namespace odds {

// The set's name in its studies' end message ("Odds data missing - study ended").
inline constexpr std::string_view kSet = "Odds";

// Entry n's label as the browser shows it, blank-padded to 30 characters.
inline core::Vec1<std::string>& odnam = data.odnam;

// Fills odnam: the set's labelled entries, every other entry its number "(nn)".
void odds_val();

// Runs entry cur (2 to 90), prev being the entry chosen before it (study::dispatch): entry 2
// draws the figure of entry prev again into "other/oth" + prev in two digits + ".eps"; a bound
// entry runs its study, then its drawing routine; then the Continue wait.
void oddsv(int cur, int prev);

} // namespace odds
