// Kesta, the standardisation program: works on the list file "ars.fil", the options file
// "RCSdefault.fil" and the help file "help.prn" in the directory it starts in.
#include "standardiser/start.h"

int main() { return kestaprocs::kesta(); }
