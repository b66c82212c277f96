#!/usr/bin/env bash
# Replays the kept regression inputs, then fuzzes the targets side by side, one per core, for
# as long as the wall-time budget allows: with C cores and T targets each target gets
# SECONDS * min(C, T) / T seconds (at least MIN), so the whole stage takes about SECONDS.
# Usage: run.sh BIN_DIR [SECONDS]   (FUZZ_JOBS overrides the number of cores used)
set -uo pipefail
bin=$1
budget=${2:-180}
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
targets=("$bin"/fuzz_*)
if ((${#targets[@]} == 0)); then
  echo "no fuzz targets built"
  exit 0
fi
jobs=${FUZZ_JOBS:-$(nproc)}
((jobs < 1)) && jobs=1
((jobs > ${#targets[@]})) && jobs=${#targets[@]}
# every target gets the same share of the budget, rounded down to whole waves
waves=$(((${#targets[@]} + jobs - 1) / jobs))
secs=$((budget / waves))
((secs < 10)) && secs=10
echo "fuzzing ${#targets[@]} targets, $jobs at a time, ${secs}s each"

# undefined behaviour stops the run like a crash does
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {
  local t=$1 name short corpus regress
  name=$(basename "$t")
  short=${name#fuzz_}
  corpus="$work/$short"
  mkdir -p "$corpus"
  [[ -d "$here/corpus/$short" ]] && cp "$here/corpus/$short"/* "$corpus"/ 2>/dev/null
  regress=("$here/regressions/$short"/*)
  if ((${#regress[@]})); then
    "$t" "${regress[@]}" >"$work/$short.regress.log" 2>&1 || { echo "FUZZ REGRESSION FAILED: $name"; tail -40 "$work/$short.regress.log"; return 1; }
  fi
  local rc=0
  "$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/$short-" "$corpus" >"$work/$short.log" 2>&1 || rc=$?
  if ((rc)); then
    # the exit status tells a signal from outside (128+N, no artifact) from a finding
    echo "FUZZ FAILED: $name (exit $rc)"
    tail -60 "$work/$short.log"
    ls "$work"/"$short"-* 2>/dev/null
    return 1
  fi
  echo "fuzz ok: $name (${secs}s, $(ls "$corpus" | wc -l) corpus inputs)"
}

status=0
running=0
for t in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n || status=1
    ((running--))
  fi
  run_one "$t" &
  ((running++))
done
while ((running > 0)); do
  wait -n || status=1
  ((running--))
done
exit $status
