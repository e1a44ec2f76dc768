// Chronology-bank slots that the method studies derive from others: an RCS curve kept in a slot
// by ring age, and the element-by-element ratio of two slots.
#pragma once

namespace study {

// Slot `slot` := RCS curve `curve` (detdata::mval, by ring age) with its ring counts
// (detdata::mcnt) for ages 1 to sly(curve): element = age, flagged where the count is above 0;
// the rest of the slot's rows cleared. The slot's first year, last year and length are left as
// they are: its rows are ages.
void curve_into_slot(int slot, int curve = 12);

// Slot `to` := slot a / slot b over elements 1..n (n capped at the slot's rows), flagged where
// both are flagged and the divisor is not 0; elsewhere 0 and unflagged. Nothing for n below 1.
void slot_ratio(int to, int a, int b, int n);

} // namespace study
