// Module data of the utilities that the screens, the display menu and the options file share:
// the line-style records of every plotted line, the display ranges of the standardisation
// screens, the display menu's mode and chosen style, the journal switch and Sylvor's window size.
//
// Written by the options-file routines (crcsutil::read_default, disp_init, write_first_default),
// the chronology rebuild (crcsutil::new_chron: the display ranges) and the display menu; read by
// the screens when they next draw. One thread drives the menus; nothing else touches these.
#pragma once

#include <string>

#include "core/array.h"

namespace detdata {

inline constexpr int kLineStyles = 102;

// A plotted line's style. Record 1's `on` is the journal switch; records 2-14 are the lines of the
// standardisation screens, 15-58 the curves of the RCS groups, 59-102 the group chronologies.
struct LineStyle {
    bool on = false;   // the line is drawn
    int thickness = 0; // line width
    int style = 0;     // line type, 0 solid
    int colour = 0;    // colour number, one of lcol
    std::string label; // legend text (30 characters at most, no trailing blanks)
};

inline core::Vec1<LineStyle> lins(kLineStyles);

// The 16 colour numbers a line can take (display-menu colour choice lco indexes it).
inline const core::Vec1<int> lcol = [] {
    core::Vec1<int> v(16);
    v(1) = 15;
    for (int i = 2; i <= 15; ++i)
        v(i) = i - 1;
    v(16) = 0;
    return v;
}();

inline int lth = 0;     // display menu: chosen thickness (1..8)
inline int lst = 0;     // display menu: chosen line type (0..6)
inline int lco = 0;     // display menu: chosen entry of lcol (1..16)
inline int oocol = 0;   // display menu mode: 1 line buttons switch lines on/off, 0 they take the style
inline int journal = 0; // 1 when line record 1 is on: the regression reports keep a journal

// Display ranges of the standardisation screens: RCS curve axis (ages or radius classes),
// chronology years, current tree's years.
inline int rdfy = 0, rdly = 0;
inline int cdfy = 0, cdly = 0;
inline int tdfy = 0, tdly = 0;

inline int screenw = 0, screenh = 0; // Sylvor's window size in pixels (0: the default size)

// 1 when a new number of ignored first rings was typed: the next rebuild reads the raw file again.
inline int ignok = 0;

// Restores the program-start values of everything declared here.
inline void reset_settings() {
    lins.fill(LineStyle{});
    lth = lst = lco = oocol = journal = 0;
    rdfy = rdly = cdfy = cdly = tdfy = tdly = 0;
    screenw = screenh = 0;
    ignok = 0;
}

} // namespace detdata
