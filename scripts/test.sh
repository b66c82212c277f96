#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan, runs every test (and, when asked, the
# style check of the changed files), then runs each fuzz target side by side, one per core,
# within a bounded wall time when clang is present.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh"

build="${TARN_TEST_BUILD:-$top/build-test}"
"$top/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTARN_SANITIZE=ON

status=0
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure || status=$?
# The suites of waits, workers and push deliveries once more, side by side and repeated, as a
# loaded machine runs them (each takes well under a minute).
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --repeat until-fail:3 \
  -R '^(test_atmi|test_quoteapi|test_orders_send|test_data_query_gui)$' || status=$?

# The house style of the files this change touches (the build's compile commands serve the
# naming rules). TARN_CHECK_STYLE=0 leaves it out.
if [[ "${TARN_CHECK_STYLE:-1}" == 1 ]]; then
  "$top/scripts/check-style.sh" "$build" || status=1
fi

if command -v clang++ >/dev/null && [[ -d "$top/fuzz" ]]; then
  fuzzbuild="${TARN_FUZZ_BUILD:-$top/build-fuzz}"
  CC=clang CXX=clang++ "$top/scripts/build.sh" "$fuzzbuild" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTARN_FUZZ=ON
  "$top/fuzz/run.sh" "$fuzzbuild/bin" "${FUZZ_SECONDS:-180}" || status=1
fi

if ((status)); then
  echo "TESTS FAILED"
else
  echo "ALL TESTS PASSED"
fi
exit $status
