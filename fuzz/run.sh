#!/usr/bin/env bash
# Replays the kept regression inputs, then fuzzes every target for SECONDS, all in parallel.
# Usage: run.sh BIN_DIR SECONDS
set -uo pipefail
bin=$1
secs=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
targets=("$bin"/fuzz_*)
if ((${#targets[@]} == 0)); then
  echo "no fuzz targets built"
  exit 0
fi
work=$(mktemp -d)
pids=()
for t in "${targets[@]}"; do
  name=$(basename "$t")
  short=${name#fuzz_}
  corpus="$work/$short"
  mkdir -p "$corpus"
  [[ -d "$here/corpus/$short" ]] && cp "$here/corpus/$short"/* "$corpus"/ 2>/dev/null
  (
    regress=("$here/regressions/$short"/*)
    if ((${#regress[@]})); then
      "$t" "${regress[@]}" >"$work/$short.regress.log" 2>&1 || { echo "FUZZ REGRESSION FAILED: $name"; tail -40 "$work/$short.regress.log"; exit 1; }
    fi
    "$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/$short-" "$corpus" >"$work/$short.log" 2>&1 \
      || { echo "FUZZ FAILED: $name"; tail -60 "$work/$short.log"; ls "$work"/"$short"-* 2>/dev/null; exit 1; }
    echo "fuzz ok: $name ($(grep -c . "$work/$short.log") log lines, $(ls "$corpus" | wc -l) corpus inputs)"
  ) &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
rm -rf "$work"
exit $status
