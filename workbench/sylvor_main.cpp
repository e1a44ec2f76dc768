// Sylvor, the research workbench: works on the list file "ars.fil", the options file
// "RCSdefault.fil" and the help file "help.prn" in the directory it starts in.
#include "workbench/start.h"

int main() { return zibprocs::sylvor(); }
