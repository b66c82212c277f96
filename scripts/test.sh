#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan, runs every test and the short runs of every
# bench, the suites that read dates once more on a closed day, the style check of the changed
# files (TARN_CHECK_STYLE=0 leaves it out), the entrust store's two-thread push case, the compact
# futures holdings' pushes and the futures quote panel's three threads under ThreadSanitizer
# (TARN_TSAN=0 leaves them out), then runs each fuzz target side by side, one per core, within a
# bounded wall time when clang is present. At the end it prints the time of each phase and of the
# ten longest suites.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

phases=()
phase_start=$SECONDS
# What the disk holds free where the build goes: a full disk shows as compiler errors otherwise.
free_gb() { df -P --block-size=1G "$1" | awk 'NR == 2 { print $4 }'; }
# Closes the running phase under NAME, with the disk left free after it.
phase_done() {
  local spent=$((SECONDS - phase_start))
  phases+=("$(printf '%-12s %4dm%02ds  %3d GB free' "$1" $((spent / 60)) $((spent % 60)) "$(free_gb "$top")")")
  phase_start=$SECONDS
}
total_start=$SECONDS

"$top/scripts/setup.sh"
phase_done set-up

build="${TARN_TEST_BUILD:-$top/build-test}"
mkdir -p "$build"
free_at_start=$(free_gb "$build")
echo "Free disk at $build: ${free_at_start} GB"
# Line tables are all the sanitizers' reports read: -g1 keeps the test programs a fraction of
# their size with full debug information.
"$top/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTARN_SANITIZE=ON \
  -DTARN_BENCH=ON -DTARN_BENCH_OUT_OF_ALL=ON
phase_done build

status=0
# What failed, a line a phase, printed again at the end: only the tail of a long run may be read.
failures=()
# Records that PHASE failed, with the tests ctest's last run in DIR names as failed.
failed() {
  local phase=$1 dir=${2:-} tests=
  status=1
  if [[ -n "$dir" && -f "$dir/Testing/Temporary/LastTestsFailed.log" ]]; then
    tests=$(cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log" | paste -sd' ')
  fi
  failures+=("$phase${tests:+: $tests}")
}
ctest_log="$build/ctest-times.log"
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure -LE '^bench$' 2>&1 | tee "$ctest_log" ||
  failed tests "$build"
# The suites of waits, workers and push deliveries once more, side by side and repeated, as a
# loaded machine runs them (each takes well under a minute): the suites labelled "repeat".
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --repeat until-fail:3 -L '^repeat$' ||
  failed repeat "$build"
phase_done tests

# Short runs of every bench side by side (testing/bench/benchrun.h): each benchmark at its smallest
# size, one pass, failing on a benchmark's error, so that a schema change or a box nobody answers
# breaks this run. No figure of it counts. The benches are built here, a batch at a time, and
# deleted once run (all sanitized programs at once would take some 30 GB). TARN_CI_BENCHES (a
# regex) runs only the benches it names.
bench_failed="$build/bench-short-failed.txt"
if ! TARN_BENCH_FAILED="$bench_failed" "$top/scripts/bench-short.sh" "$build" "${TARN_CI_BENCHES:-.}"; then
  status=1
  failures+=("benches: $(paste -sd' ' "$bench_failed" 2>/dev/null || echo 'a build, above')")
fi
phase_done benches

# The suites that read dates once more with the machine's clock on a closed day before the
# open (the coming Saturday, 08:00): the desk's business date is the back office's, never the
# machine's. The monotonic clock stays true, or timers and waits would hang; the library's
# "monotonic fix" of condition waits stays off, for it ends Qt's monotonic timed waits at once.
# The suites labelled "closedday".
if command -v faketime >/dev/null; then
  closed_day="$(date -d saturday +%F) 08:00:00"
  echo "The date suites again at $closed_day"
  FAKETIME_FORCE_MONOTONIC_FIX=0 faketime -m --exclude-monotonic "$closed_day" ctest --test-dir "$build" -j "$(nproc)" --output-on-failure \
    -L '^closedday$' ||
    failed closed-day "$build"
  phase_done closed-day
fi

# The house style of the files this change touches (the build's compile commands serve the
# naming rules). TARN_CHECK_STYLE=0 leaves it out.
if [[ "${TARN_CHECK_STYLE:-1}" == 1 ]]; then
  "$top/scripts/check-style.sh" "$build" || failed style
fi
phase_done style

# The suites labelled "tsan" (their recipes' TSAN_FILTER: the entrust store's deliveries on two
# threads, the compact futures holdings under pushed deals, the futures quote panel's three
# threads), with ThreadSanitizer: only those suites and what they load are built
# (testing/tsanclocklock.cpp says why its test programs wait on timed locks their own way).
# TARN_TSAN=0 leaves them out.
if [[ "${TARN_TSAN:-1}" == 1 ]]; then
  tsanbuild="${TARN_TSAN_BUILD:-$top/build-tsan}"
  tsan_configure=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTARN_TSAN=ON)
  [[ -f "$tsanbuild/build.ninja" ]] || cmake -S "$top" -B "$tsanbuild" -G Ninja "${tsan_configure[@]}"
  # the suites' programs: a test's name, less a shard's _N
  tsan_targets=$(ctest --test-dir "$tsanbuild" -N -L '^tsan$' |
    sed -n 's/^ *Test *#[0-9]*: \([A-Za-z0-9_]*\)$/\1/p' | sed 's/_[0-9][0-9]*$//' | sort -u)
  TARN_BUILD_TARGETS="$tsan_targets" "$top/scripts/build.sh" "$tsanbuild" "${tsan_configure[@]}"
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/cmake/tsan-queues.supp" \
    ctest --test-dir "$tsanbuild" --output-on-failure -L '^tsan$' || failed tsan "$tsanbuild"
  phase_done tsan
fi

if command -v clang++ >/dev/null && [[ -d "$top/fuzz" ]]; then
  fuzzbuild="${TARN_FUZZ_BUILD:-$top/build-fuzz}"
  CC=clang CXX=clang++ TARN_BUILD_TARGETS=fuzz_targets "$top/scripts/build.sh" "$fuzzbuild" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTARN_FUZZ=ON
  phase_done fuzz-build
  "$top/fuzz/run.sh" "$fuzzbuild/bin" "${FUZZ_SECONDS:-180}" || failed fuzz
  phase_done fuzz-run
fi

echo "Time per phase:"
printf '  %s\n' "${phases[@]}"
total=$((SECONDS - total_start))
printf '  %-12s %4dm%02ds\n' total $((total / 60)) $((total % 60))
echo "Disk: ${free_at_start} GB free at the start, $(free_gb "$build") GB at the end;" \
  "the test build takes $(du -sh "$build" | cut -f1)"
if [[ -f "$ctest_log" ]]; then
  echo "The ten longest suites:"
  # "  12/200 Test  #37: test_x ......   Passed   81.23 sec"
  sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' "$ctest_log" | sort -rn | head -10 |
    awk '{ printf "  %8.1fs  %s\n", $1, $2 }'
fi

if ((status)); then
  echo "What failed:"
  printf '  %s\n' "${failures[@]}"
  # the failed cases of the suites, with the lines gtest gave for them
  grep -h -e '^\[  FAILED  \] [A-Za-z]' -e ': Failure$' -A3 "$ctest_log" 2>/dev/null | grep -v '^--$' | head -60 || :
  echo "TESTS FAILED"
else
  echo "ALL TESTS PASSED"
fi
exit $status
