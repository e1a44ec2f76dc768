// The regression menu: one predictand from the store of the comparison menu's top line, any
// number of predictors from the store of its bottom line, the period, the constant, the tails
// and the permutation mode; each run is reported and its fitted values (and on request its
// residuals) are stored as new series "RegNN" and "ResNN" of the predictand's store.
#pragma once

namespace chron {

// A click on list entry n: the predictand ("Column 'Y'" highlighted) or a predictor toggled
// ("Rows 'Xs'" highlighted, choosing order kept); then the period becomes the common period.
void ch_rg(int& n);
// Common period of the chosen predictand and predictors (latest first year, earliest last
// year), also written into buttons 411 and 412.
void rg_mnmx(int& fy, int& ly);
// "Ok": runs the armed regression, then ends any choosing.
void rg_change();
// One run on the current choices: a period that is empty, shorter than the 11 years the period
// fields keep (chosen series that share fewer), longer than 2000 years (or than the
// predictand's store holds), with more than 360 columns, with a chosen series missing from its
// store or with no more valid years than columns is refused with a message and stores nothing.
// Refused too: no predictand or no predictor chosen, a constant predictor or predictand, and
// predictors of which one is a linear combination of the constant and the others (named). True
// when the run was reported and stored.
bool rg_given();

} // namespace chron
