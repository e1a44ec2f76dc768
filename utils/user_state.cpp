#include "utils/user_state.h"

#include "engine/detrend.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/list_file.h"

namespace crcsutil {

UserState keep_user_state() {
    using namespace detdata;
    UserState s;
    s.lnam = lnam;
    s.cnam = cnam;
    s.wnam = wnam;
    s.nfil = nfil;
    s.cf = cf;
    s.file_label = b(24).label;
    s.options = current_options();
    s.raw = keep_raw();
    return s;
}

void put_list(const UserState& state) {
    using namespace detdata;
    lnam = state.lnam;
    cnam = state.cnam;
    wnam = state.wnam;
    nfil = state.nfil;
    cf = state.cf;
    b(24).label = state.file_label;
}

void restore_user_state(const UserState& state) {
    using namespace detdata;
    put_list(state);
    set_options(state.options);
    // A study may leave more chronologies in the bank than the user's menus take.
    if (icf > kBankLimit)
        icf = 0;
    // Before any list file was read there is no current file to read again.
    if (cf >= 1 && cf <= nfil && !new_chron(1) && state.raw.nc >= 1) {
        put_raw(state.raw);
        stand::detrend();
    }
}

} // namespace crcsutil
