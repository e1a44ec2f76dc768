// Module data of the utilities that the screens, the display menu and the options file share:
// the line-style records of every plotted line, the display ranges of the standardisation
// screens, the display menu's mode and chosen style, the journal switch and Sylvor's window size.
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
    bool operator==(const LineStyle&) const = default;
};

// The 16 colour numbers a line can take (display-menu colour choice lco indexes it).
inline const core::Vec1<int> lcol = [] {
    core::Vec1<int> v(16);
    v(1) = 15;
    for (int i = 2; i <= 15; ++i)
        v(i) = i - 1;
    v(16) = 0;
    return v;
}();

// The settings, with their program-start values.
// Written by: the options-file routines (crcsutil::read_default, disp_init, write_first_default),
// the chronology rebuild (crcsutil::new_chron: the display ranges) and the display menu; read by
// the screens when they next draw. Worker threads: none read it.
struct SettingsData {
    core::Vec1<LineStyle> lins{kLineStyles};
    int lth = 0;     // display menu: chosen thickness (1..8)
    int lst = 0;     // display menu: chosen line type (0..6)
    int lco = 0;     // display menu: chosen entry of lcol (1..16)
    int oocol = 0;   // display menu mode: 1 line buttons switch lines on/off, 0 they take the style
    int journal = 0; // 1 when line record 1 is on: the regression reports keep a journal

    // Display ranges of the standardisation screens: RCS curve axis (ages or radius classes),
    // chronology years, current tree's years.
    int rdfy = 0, rdly = 0;
    int cdfy = 0, cdly = 0;
    int tdfy = 0, tdly = 0;

    int screenw = 0, screenh = 0; // Sylvor's window size in pixels (0: the default size)

    // 1 when a new number of ignored first rings was typed: the next rebuild reads the raw file again.
    int ignok = 0;

    bool operator==(const SettingsData&) const = default;
};
inline SettingsData settings_data;

inline core::Vec1<LineStyle>& lins = settings_data.lins;
inline int& lth = settings_data.lth;
inline int& lst = settings_data.lst;
inline int& lco = settings_data.lco;
inline int& oocol = settings_data.oocol;
inline int& journal = settings_data.journal;
inline int& rdfy = settings_data.rdfy;
inline int& rdly = settings_data.rdly;
inline int& cdfy = settings_data.cdfy;
inline int& cdly = settings_data.cdly;
inline int& tdfy = settings_data.tdfy;
inline int& tdly = settings_data.tdly;
inline int& screenw = settings_data.screenw;
inline int& screenh = settings_data.screenh;
inline int& ignok = settings_data.ignok;

// Restores the program-start values of everything declared here: a fresh SettingsData.
inline void reset_settings() { core::renew(settings_data); }

} // namespace detdata
