// Vimo, the crossdating program: works on the files named in "Vimo.fil" in the directory it
// starts in.
#include "crossdater/crossdate.h"
#include "crossdater/start.h"

int main() {
    vimoprocs::cross_screen = vimoprocs::cross_menu;
    return vimoprocs::vimo();
}
