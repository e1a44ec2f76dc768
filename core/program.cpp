/*
 * Keeps one process-wide program choice, kesta until set_program replaces it.
 */
#include "core/program.h"

namespace core {

namespace {
Program current = Program::kesta;
}

Program program() { return current; }
void set_program(Program p) { current = p; }

} // namespace core
