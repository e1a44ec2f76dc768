// Operations of the climate and index series menus on their store: lagged and led copies, a
// mean, high- and low-pass copies, normalisation in place, deletion, renaming, reloading,
// saving and loading, and principal components. Each works on the chosen series
// detdata::chc(1 .. chs); new series are appended after the store's last series.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/chrondata.h"

namespace chron {

enum class Op {
    Choose,
    LastYear,
    NextYear,
    NotUsed,
    Mean,
    HighPass,
    LowPass,
    Normalise,
    Delete,
    Rename,
    Reload,
    Save,
    PrincComp,
    Load
};

// Runs op on the store `kind` names (1 climate, 0 chronology bank); `field` is the menu's name
// field (button 382 or 446); `series` is the comparison menu's series number, which some
// operations set. Chosen entries outside the store are dropped first; an operation on the
// chosen series with none chosen is refused with a message. An operation whose new series would
// not all fit does nothing, said. What was done is left in chrondata::data.done (and heard).
// Reload and Load Saved, which drop the series made here and not saved, warn first and go ahead
// when the next click is "Ok" again (may_drop). New, normalised and renamed series are marked unsaved until a
// "Save Files" writes them.
void store_op(int kind, Op op, int& series, int field);

// The "Ok" of the climate series menu: runs the operation whose option button (366-378) is
// highlighted on the climate store.
void met_change(int& series);
// The "Ok" of the index series menu: the option buttons 430-442, on the chronology bank.
void ind_change(int& series);

// The lines under the series menus' list (what is chosen, what an "Ok" did) stand at x
// kListLineX in text height kListLineHeight.
inline constexpr int kListLineX = 200, kListLineHeight = 22;
// Up to `most` names, then how many more ("A, B and 3 more"); with `most` 0, only their number
// ("5 series").
std::string name_list(const std::vector<std::string>& names, int most = 4);
// The first of line(most), line(most - 1), ..., line(1) that ends by the page's right margin
// written from kListLineX, else line(0): a list line with long names names fewer of them.
std::string fit_list_line(const std::function<std::string(int)>& line, int most = 4);

// The climate store's list "clim.fil": whether the working folder lacks it, said with what the
// comparison tools read from it.
bool climate_list_missing();
// Reads the climate files the list names into the climate store (crcsutil::read_met); without
// the list, says so (climate_list_missing) and leaves the store as it is.
void read_climate();

// The chronology file the comparison tools load: kBankFile in the working folder; when it is
// missing, the Tucson file the chronology save last wrote (stand::file_data.saved_crn), then
// kSaveDir/kBankFile, said with the name read (once for a file as it stands). Empty, after a message naming
// every place looked in, when none exists.
inline constexpr const char* kBankFile = "crns.crn";
inline constexpr const char* kSaveDir = "work";
std::string bank_file();
// Reads the chronology bank from bank_file() after slot icf; presence flags of every slot from
// the sample depths.
void read_bank();

// The chronology file "Save Files" writes along with the index save file: always in the working
// folder, whatever folder the index save file goes to.
inline constexpr const char* kSavedCrn = "saved.crn";

// The save or load file name of a name field: the default name when the trimmed field has fewer
// than 2 characters, else the trimmed field cut to 40 characters followed by the extension.
std::string save_name(int field, const char* fallback, const char* ext);

// Names of the series made or changed by the tools and not saved: those in the stores while the
// comparison menu runs, else those it kept when it was left.
std::vector<std::string> unsaved_series();

// The warning of `action` ("Quit", "Reload") about the series `names`: "<action> drops <n>
// series made or changed here and not saved (<up to four names, and how many more>): Save Files
// keeps them, or <again> again to drop them" ("it" for one series); empty when there are none.
std::string drop_warning(const std::string& action, const std::vector<std::string>& names,
                         std::string_view again);
// Whether `action`, chosen by a click on `button` ("Ok", "Quit"), may drop the series `names`:
// yes when there are none, or when the click before was the same and warned (stand::warn_once);
// else it warns with drop_warning and says no.
bool may_drop(std::string_view button, const std::string& action, const std::vector<std::string>& names);

// On leaving the comparison menu: a store the tools changed since it was read from its files
// (made, saved, deleted, renamed, normalised or loaded series) is kept as it is
// (chrondata::data.kept), to be put back at the next entry by put_back(kind), which says whether
// it did.
void keep_stores();
bool put_back(int kind);

} // namespace chron
