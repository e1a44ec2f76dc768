#!/usr/bin/env bash
# The run script's build(): a build folder configured by hand (the README's manual command, with
# the default compiler path /usr/bin/c++, or CMake's default generator) is kept and reused with
# its generator and options, never configured afresh; only the options a command needs are set;
# a folder made with another compiler is left alone and the build goes to a folder of its own.
# The end of ./run test (end_test_run) keeps the exit status of the run it ends, stops the
# jobs it ran beside the tests and names the sweeps' log when the run ended before showing it.
# cmake is a stub on PATH that logs its calls, refuses another generator for a configured
# folder as cmake does, and writes the compiler identity a real configure would.
# Usage: run_script_test.sh <source dir>
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin"
cat >"$tmp/bin/cmake" <<'STUB'
#!/usr/bin/env bash
if [ "$1" = --build ]; then
  line="build $2"
  while [ $# -gt 0 ] && [ "$1" != --target ]; do shift; done
  [ $# -gt 0 ] && shift && line="$line targets $*"
  echo "$line" >>"$CMAKE_LOG"
  exit 0
fi
dir= cxx= gen= opts=
while [ $# -gt 0 ]; do
  case "$1" in
    -B) dir=$2 && shift ;;
    -G) gen=$2 && shift ;;
    -DCMAKE_CXX_COMPILER=*) cxx=${1#*=} ;;
    -D*) opts="$opts ${1#-D}" ;;
  esac
  shift
done
echo "configure $dir compiler=${cxx:-kept} generator=${gen:-kept} options=${opts# }" >>"$CMAKE_LOG"
had=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)
if [ -n "$gen" ] && [ -n "$had" ] && [ "$gen" != "$had" ]; then
  echo "CMake Error: Error: generator : $gen
Does not match the generator used previously: $had" >&2
  exit 1
fi
mkdir -p "$dir/CMakeFiles/3.25.1"
[ -f "$dir/CMakeCache.txt" ] || echo "CMAKE_GENERATOR:INTERNAL=$gen" >"$dir/CMakeCache.txt"
if [ -n "$cxx" ]; then
  id=GNU
  case "$cxx" in *clang*) id=Clang ;; esac
  echo "set(CMAKE_CXX_COMPILER_ID \"$id\")" >"$dir/CMakeFiles/3.25.1/CMakeCXXCompiler.cmake"
fi
STUB
chmod +x "$tmp/bin/cmake"
export PATH="$tmp/bin:$PATH" CMAKE_LOG="$tmp/log"

# shellcheck source=/dev/null
source "$src/run"
top=$src # build() configures this source tree (the stub only logs it)

fails=0
check() { # what expected actual
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]" >&2
    fails=$((fails + 1))
  fi
}
# A folder as the manual command leaves it: the compiler found as /usr/bin/c++, identity `id`,
# CMake's default generator.
by_hand() { # dir id
  mkdir -p "$1/CMakeFiles/3.25.1"
  printf '%s\n' "CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/c++" "CMAKE_GENERATOR:INTERNAL=Unix Makefiles" >"$1/CMakeCache.txt"
  echo "set(CMAKE_CXX_COMPILER_ID \"$2\")" >"$1/CMakeFiles/3.25.1/CMakeCXXCompiler.cmake"
  touch "$1/user-object.o"
}

# gcc by hand with the default generator, then ./run's Release gcc build: the same folder, its
# cache, compiler, generator and options kept; only a needed option is set.
by_hand "$tmp/build-release" GNU
: >"$CMAKE_LOG"
needs="-DTR_BENCH=ON" build "$tmp/build-release" Release g++ -DTR_TESTS=OFF -DTR_WERROR=ON
check "reused folder" "$tmp/build-release" "$built"
check "calls" "configure $tmp/build-release compiler=kept generator=kept options=TR_BENCH=ON|build $tmp/build-release" \
  "$(paste -sd'|' "$CMAKE_LOG")"
check "cache kept" "CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/c++|CMAKE_GENERATOR:INTERNAL=Unix Makefiles" \
  "$(paste -sd'|' "$tmp/build-release/CMakeCache.txt")"
check "objects kept" yes "$([ -f "$tmp/build-release/user-object.o" ] && echo yes)"
: >"$CMAKE_LOG"
build "$tmp/build-release" Release g++ -DTR_TESTS=OFF
check "nothing needed" "configure $tmp/build-release compiler=kept generator=kept options=|build $tmp/build-release" \
  "$(paste -sd'|' "$CMAKE_LOG")"

# clang by hand: left alone, the gcc build in build-release-gcc; the next build reuses that.
rm -rf "$tmp/build-release"
by_hand "$tmp/build-release" Clang
: >"$CMAKE_LOG"
build "$tmp/build-release" Release g++ -DTR_TESTS=OFF
check "own folder" "$tmp/build-release-gcc" "$built"
check "own folder calls" "configure $tmp/build-release-gcc compiler=$(command -v g++) generator=Ninja \
options=CMAKE_BUILD_TYPE=Release TR_TESTS=OFF|build $tmp/build-release-gcc" "$(paste -sd'|' "$CMAKE_LOG")"
check "clang folder untouched" yes "$([ -f "$tmp/build-release/user-object.o" ] && echo yes)"
check "clang identity kept" Clang "$(compiler_id "$tmp/build-release")"
: >"$CMAKE_LOG"
build "$tmp/build-release" Release g++ -DTR_TESTS=OFF
check "own folder reused" "configure $tmp/build-release-gcc compiler=kept generator=kept options=|build $tmp/build-release-gcc" \
  "$(paste -sd'|' "$CMAKE_LOG")"

# No folder yet: made with the compiler asked for, Ninja, the options and the needed ones.
: >"$CMAKE_LOG"
needs="-DTR_TESTS=ON" build "$tmp/fresh" Debug clang++ -DTR_SANITIZE=ON
check "fresh folder" "configure $tmp/fresh compiler=$(command -v clang++) generator=Ninja \
options=CMAKE_BUILD_TYPE=Debug TR_SANITIZE=ON TR_TESTS=ON|build $tmp/fresh" "$(paste -sd'|' "$CMAKE_LOG")"

# A build of some targets only (the libc++ build of ./run test).
: >"$CMAKE_LOG"
targets="core_tests tools_tests" build "$tmp/fresh" Debug clang++
check "targets" "configure $tmp/fresh compiler=kept generator=kept options=|build $tmp/fresh targets core_tests tools_tests" \
  "$(paste -sd'|' "$CMAKE_LOG")"

# Sourced, the script only defines its functions: the caller's folder and shell options stay.
check "sourced leaves the shell" "/ no-e no-u" "$(cd / && bash -c 'source "$1/run"
  echo "$(pwd) $([[ $- == *e* ]] && echo e || echo no-e) $([[ $- == *u* ]] && echo u || echo no-u)"' _ "$src")"

# The end of ./run test keeps the run's exit status: with the syntax-only pass already ended
# (nothing left to stop) a green run stays green; a failed run keeps its status with the pass
# still running; the scratch folders go either way.
ended() { # exit status to end with, the background job's command [, the variable holding its pid]
  bash -c 'set -euo pipefail; source "$1/run"; bench_dir=$(mktemp -d); check_dir=$(mktemp -d)
    echo "$bench_dir $check_dir" >"$4"; check_pid=; trap end_test_run EXIT
    bash -c "$3" & printf -v "$5" %s "$!"; echo "$!" >>"$4"
    [ "$3" = true ] && wait "$!"
    while [[ "$3" == touch* ]] && [ ! -e "$6" ]; do sleep 0.05; done
    exit "$2"' _ "$src" "$1" "$2" "$tmp/ended" "${3:-check_pid}" "$tmp/up"
}
ended 0 true && got=0 || got=$?
check "green run after the pass ended" 0 "$got"
read -r dirs <"$tmp/ended"
check "scratch folders gone" "" "$(ls -d $dirs 2>/dev/null || true)"
ended 3 "sleep 30" && got=0 || got=$?
check "failed run keeps its status" 3 "$got"
# The background job itself is left to the signal (the kill's outcome is not the run's status).
kill "$(sed -n 2p "$tmp/ended")" 2>/dev/null || true
# The benchmarks and the sweeps, run beside the tests, stop with the run as the pass does.
# The job says when it runs (a kill before then may find a shell not yet running it).
for job in bench_pid sweeps_pid; do
  rm -f "$tmp/up"
  ended 3 "touch '$tmp/up'; exec sleep 30" "$job" && got=0 || got=$?
  pid=$(sed -n 2p "$tmp/ended")
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  check "$job stopped with the run" "3 gone" "$got $(kill -0 "$pid" 2>/dev/null && echo running || echo gone)"
  kill "$pid" 2>/dev/null || true
done

# A run ended before the sweeps' log was shown (an error, Ctrl-C) keeps the log in the Release
# build folder and names it; a run that showed it says nothing more.
log="$tmp/sweeps.log"
echo "sweeps so far" >"$log"
said=$(bash -c 'source "$1/run"; sweeps_log=$2; end_test_run' _ "$src" "$log" 2>&1)
check "sweeps log named" "yes yes" "$(grep -qF "$log" <<<"$said" && echo yes) $([ -f "$log" ] && echo yes)"
said=$(bash -c 'source "$1/run"; sweeps_log=$2; sweeps_shown=1; end_test_run' _ "$src" "$log" 2>&1)
check "sweeps log shown" "" "$said"

# Every ctest of the script fails when its label or pattern finds no test, so that no step's
# tests are lost unseen.
check "ctest without --no-tests=error" "" "$(grep -nE '^[^#]*\bctest -' "$src/run" | grep -v -- '--no-tests=error' || true)"

# The command words: -h (anywhere before a bench's own words) prints the usage on standard output
# and runs nothing; an unknown word, a missing command or a word a command does not take print it
# on standard error with status 2; a bench passes its further words to the benchmark program.
words() { # the words; prints "status|stdout lines|stderr lines"
  local out err st=0
  out=$(check_args "$@" 2>"$tmp/err") || st=$?
  err=$(cat "$tmp/err")
  echo "$st|$(printf '%s' "$out" | grep -c .)|$(printf '%s' "$err" | grep -c .)"
}
usage_lines=$(usage | grep -c .)
check "usage names test" yes "$(usage | grep -q '^  test ' && echo yes)"
check "-h" "1|$usage_lines|0" "$(words -h)"
check "test -h" "1|$usage_lines|0" "$(words test -h)"
check "test --help" "1|$usage_lines|0" "$(words test --help)"
check "test extra" "2|0|$((usage_lines + 1))" "$(words test extra)"
check "kesta extra" "2|0|$((usage_lines + 1))" "$(words kesta now)"
check "unknown" "2|0|$((usage_lines + 1))" "$(words tests)"
check "nothing" "2|0|$usage_lines" "$(words)"
check "test" "0|0|0" "$(words test)"
check "bench flags" "0|0|0" "$(words bench --benchmark_filter=x --help)"
check "fuzz" "0|0|0" "$(words fuzz)"
check "fuzz seconds" "0|0|0" "$(words fuzz 60)"
check "fuzz not seconds" "2|0|$((usage_lines + 1))" "$(words fuzz 1m)"
check "fuzz two words" "2|0|$((usage_lines + 1))" "$(words fuzz 60 60)"
# Run as a command, -h after a command exits 0 before anything of the command runs (cmake is
# the stub: nothing may be logged).
: >"$CMAKE_LOG"
st=0
bash "$src/run" test -h >/dev/null 2>&1 || st=$?
check "./run test -h status" 0 "$st"
st=0
bash "$src/run" test now >/dev/null 2>&1 || st=$?
check "./run test now status" 2 "$st"
check "./run test -h ran nothing" "" "$(cat "$CMAKE_LOG")"

[ "$fails" -eq 0 ] && echo "run script: build folders kept, the test run's end keeps its status and the sweeps' log, every ctest fails on no tests, the command words checked"
exit "$fails"
