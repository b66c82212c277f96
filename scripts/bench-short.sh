#!/usr/bin/env bash
# Every bench's short run (docs/benchmarks.md, "The short run") in a build configured with
# -DTARN_TESTS=ON -DTARN_BENCH=ON, its libraries built. Usage: bench-short.sh [BUILD_DIR [REGEX]]
# (REGEX: only the benches whose names it matches).
# A sanitized bench program is some 230 MB and all of them together more than the disk holds beside
# the test build, so they are built a batch at a time while the short runs of the batches built go
# side by side, each deleted once run. A run starts as soon as a slot is free, not when the whole
# batch before it has ended: the short runs take from seconds to over two minutes, and waiting for
# each batch's longest left most slots idle. TARN_BENCH_JOBS sets the jobs of both (default: the
# cores). Exits 1 when a bench failed to build or to run; the failed benches' names then go a line
# each into the file TARN_BENCH_FAILED names, when set.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build-test}" && pwd)
jobs=${TARN_BENCH_JOBS:-$(nproc)}
mapfile -t benches < <(ctest --test-dir "$build" -N -L '^bench$' |
  sed -n 's/^ *Test *#[0-9]*: \(bench_[A-Za-z0-9_]*\)$/\1/p' | grep -E "${2:-.}")
if ((${#benches[@]} == 0)); then
  echo "No bench in $build (configure it with -DTARN_BENCH=ON)"
  exit 0
fi
# Up to three batches lie on the disk at once (the one being built, the one whose runs are being
# started, the programs still running), each program up to 300 MB: a batch is as large as the free
# disk allows with 4 GB kept free, so that a full disk never shows as a failed link.
free_gb=$(df -P --block-size=1G "$build" | awk 'NR == 2 { print $4 }')
batch=$(((free_gb - 4) * 10 / 9))
batch=$((batch > jobs ? jobs : batch < 1 ? 1 : batch))
echo "${#benches[@]} benches, $batch at a time ($free_gb GB free)"
status=0
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

# Builds batch N (its targets in $log/N.targets); its status into $log/N.built.
build_batch() {
  local n=$1 args=()
  for t in $(cat "$log/$n.targets"); do
    args+=(--target "$t")
  done
  if cmake --build "$build" -j "$jobs" "${args[@]}" >"$log/$n.log" 2>&1; then
    echo 0 >"$log/$n.built"
  else
    echo 1 >"$log/$n.built"
  fi
}

batches=0
for ((i = 0; i < ${#benches[@]}; i += batch)); do
  printf '%s\n' "${benches[@]:i:batch}" >"$log/$batches.targets"
  batches=$((batches + 1))
done

# One bench's short run through CTest (its time limit and environment), its program deleted after;
# a program that did not build shows as not run. Its output is printed when it failed.
run_one() {
  local t=$1
  if ctest --test-dir "$build" --output-on-failure -R "^$t\$" >"$log/$t.out" 2>&1; then
    grep -m1 "Test *#" "$log/$t.out"
  else
    echo "$t" >>"$log/failed"
    cat "$log/$t.out"
  fi
  rm -f "$build/bin/$t"
}

running=()
# Waits until fewer than the jobs' runs are under way.
take_slot() {
  local ended p left
  while ((${#running[@]} >= jobs)); do
    ended=
    wait -n -p ended "${running[@]}"
    left=()
    for p in "${running[@]}"; do
      # without a pid from wait, the runs no longer under way leave
      [[ "$p" == "$ended" ]] || { [[ -z "$ended" ]] && ! kill -0 "$p" 2>/dev/null; } || left+=("$p")
    done
    running=("${left[@]}")
  done
}

build_batch 0
for ((n = 0; n < batches; n++)); do
  next=
  if ((n + 1 < batches)); then
    build_batch $((n + 1)) &
    next=$!
  fi
  if [[ "$(cat "$log/$n.built")" != 0 ]]; then
    echo "Building the benches failed ($(df -P --block-size=1G "$build" | awk 'NR == 2 { print $4 }') GB free):"
    tail -40 "$log/$n.log"
    status=1
  fi
  for t in $(cat "$log/$n.targets"); do
    take_slot
    run_one "$t" &
    running+=($!)
  done
  if [[ -n "$next" ]]; then
    wait "$next"
  fi
done
wait "${running[@]}" 2>/dev/null
[[ -s "$log/failed" ]] && status=1
if ((status)); then
  echo "BENCH SHORT RUNS FAILED"
  [[ -f "$log/failed" ]] && sed 's/^/  /' "$log/failed"
fi
if [[ -n "${TARN_BENCH_FAILED:-}" ]]; then
  cp "$log/failed" "$TARN_BENCH_FAILED" 2>/dev/null || : >"$TARN_BENCH_FAILED"
fi
exit $status
