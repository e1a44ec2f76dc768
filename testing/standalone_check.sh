#!/usr/bin/env bash
# Every C++ source compiles on its own: a syntax-only pass over each tracked .cpp, in parallel,
# with the include paths and definitions of the build. A file that uses a name its own includes
# do not declare compiles inside its target's unity unit, where the other files' includes come
# first, and fails here. The standard and fmt headers come precompiled, and gtest's too for the
# tests, as in the file by file build (-DTR_UNITY=OFF): the check is on the project's own
# headers. Loading a precompiled header costs each file time in proportion to its size, so the
# sources that are not tests take one without gtest. The headers' templates are instantiated
# once, in the precompiled header, rather than again in every file (a third less time).
# Usage: standalone_check.sh <source dir> <jobs> <scratch dir>
set -euo pipefail
src=$(cd "$1" && pwd)
jobs=$2
scratch=$3
cd "$src"
read -r -a libs <<<"$(pkg-config --cflags-only-I cairo eigen3)"
flags=(-std=c++20 -I"$src" "${libs[@]}" -DTR_SOURCE_DIR="\"$src\"" -DTR_BINARY_DIR="\"$src\""
       -DTR_DEMO_DIR="\"$src/demo\"")
printf '#include <%s>\n' algorithm array chrono cmath cstdio cstdlib cstring filesystem fstream functional \
  iostream limits map memory numeric optional random set sstream stdexcept string string_view utility \
  vector fmt/format.h >"$scratch/std.h"
cat "$scratch/std.h" - <<<'#include <gtest/gtest.h>' >"$scratch/tests.h"
clang++ "${flags[@]}" -fpch-instantiate-templates -x c++-header "$scratch/std.h" -o "$scratch/std.h.pch"
clang++ "${flags[@]}" -fpch-instantiate-templates -x c++-header "$scratch/tests.h" -o "$scratch/tests.h.pch"
failed=0
git ls-files -z '*.cpp' ':!:*_test.cpp' | xargs -0 -r -P "$jobs" -n 4 clang++ "${flags[@]}" \
  -include-pch "$scratch/std.h.pch" -fsyntax-only || failed=1
git ls-files -z '*_test.cpp' | xargs -0 -r -P "$jobs" -n 4 clang++ "${flags[@]}" \
  -include-pch "$scratch/tests.h.pch" -fsyntax-only || failed=1
if [ "$failed" != 0 ]; then
  echo "A source above does not compile on its own: include what it uses." >&2
  exit 1
fi
echo "Every source compiles on its own."
