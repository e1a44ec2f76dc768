/*
 * Passes once the test program builds and runs; no values are checked.
 */
#include <gtest/gtest.h>
TEST(Core, Builds) { SUCCEED(); }
