// Vimo, the crossdating program: works on the files named in "Vimo.fil" in the directory it
// starts in.
#include "crossdater/choose.h"
#include "crossdater/crossdate.h"
#include "crossdater/start.h"
#include "crossdater/trw.h"

int main() {
    vimoprocs::cross_screen = vimoprocs::cross_menu;
    vimoprocs::choose_screen = [] { vimoprocs::choose(); };
    vimoprocs::trw_import = [] { vimoutil::read_trw(); };
    return vimoprocs::vimo();
}
