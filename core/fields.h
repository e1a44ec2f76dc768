// Column-addressed reading and fixed-width writing of the program's file layouts.
//
// Reading: columns are 1-based; a field that is blank (or lies past the end of the line) reads
// as 0. The try_ forms report text that is not a number; the plain forms read it as 0.
// Real fields follow the Fortran F/E edit on input: a field without a decimal point takes
// `decimals` implied decimals ("1234" with 3 gives 1.234); an exponent (E, D or a signed
// suffix) is accepted.
//
// Writing: fmt_i (Iw), fmt_f (Fw.d), fmt_e (Ew.d) and fmt_a (Aw) right-justify in w columns and
// round halves away from zero. A value that does not fit is written as w asterisks with
// Ovf::stars (where a layout asks for it), or in as many columns as it needs with Ovf::widen.
#pragma once

#include <string>
#include <string_view>

namespace core {

enum class Ovf { widen, stars };

bool try_int_field(std::string_view line, int col, int width, int& out);
bool try_real_field(std::string_view line, int col, int width, double& out, int decimals = 0);
int int_field(std::string_view line, int col, int width);
double real_field(std::string_view line, int col, int width, int decimals = 0);
// The text of a field, blank-padded to width.
std::string str_field(std::string_view line, int col, int width);
// Whether the field holds nothing but blanks.
bool blank_field(std::string_view line, int col, int width);

// Parses a whole token as an integer or a real (free format); false when it is not one.
bool parse_int(std::string_view s, int& out);
bool parse_real(std::string_view s, double& out);

std::string fmt_i(long long v, int w, Ovf o = Ovf::widen);
// Appends to `line` what fmt_i(v, w, o) gives, without a string of its own: the way the writers
// build a line of many fields.
void append_i(std::string& line, long long v, int w, Ovf o = Ovf::widen);
std::string fmt_f(double v, int w, int d, Ovf o = Ovf::widen);
std::string fmt_e(double v, int w, int d, Ovf o = Ovf::widen);
// s right-justified in w columns when shorter, its first w characters when longer.
std::string fmt_a(std::string_view s, int w);

// v rounded to the nearest integer, halves away from zero, as a long long.
long long nint(double v);
// v rounded to d decimals, halves away from zero (decided on the decimal text, so 2.675 -> 2.68).
double round_dec(double v, int d);

} // namespace core
