// Vimo, the crossdating program: works on the files named in "Vimo.fil" in the directory it
// starts in.
#include "crossdater/start.h"

int main() { return vimoprocs::vimo(); }
