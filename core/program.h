// Which of the three programs is running: Kesta and Sylvor run the same code and differ in
// capacities and a few behaviours; main sets this first thing.
#pragma once

namespace core {

enum class Program { kesta, vimo, sylvor };

Program program();
void set_program(Program p);
inline bool sylvor() { return program() == Program::sylvor; }

} // namespace core
