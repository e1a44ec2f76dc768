#!/usr/bin/env bash
# Every C++ source compiles on its own: a syntax-only pass over each tracked .cpp, in parallel,
# with the include paths and definitions of the build. A file that uses a name its own includes
# do not declare compiles inside its target's unity unit, where the other files' includes come
# first, and fails here. The standard, gtest and fmt headers come precompiled, as in the file by
# file build (-DTR_UNITY=OFF): the check is on the project's own headers.
# Usage: standalone_check.sh <source dir> <jobs> <scratch dir>
set -euo pipefail
src=$(cd "$1" && pwd)
jobs=$2
scratch=$3
cd "$src"
read -r -a libs <<<"$(pkg-config --cflags-only-I cairo eigen3)"
flags=(-std=c++20 -I"$src" "${libs[@]}" -DTR_SOURCE_DIR="\"$src\"" -DTR_BINARY_DIR="\"$src\""
       -DTR_DEMO_DIR="\"$src/demo\"")
printf '#include <%s>\n' algorithm array cmath cstdio filesystem fstream functional map string string_view \
  utility vector gtest/gtest.h gmock/gmock.h fmt/format.h >"$scratch/std.h"
clang++ "${flags[@]}" -x c++-header "$scratch/std.h" -o "$scratch/std.h.pch"
if ! git ls-files -z '*.cpp' | xargs -0 -P "$jobs" -n 4 clang++ "${flags[@]}" -include-pch "$scratch/std.h.pch" -fsyntax-only; then
  echo "A source above does not compile on its own: include what it uses." >&2
  exit 1
fi
echo "Every source compiles on its own."
