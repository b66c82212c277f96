#!/usr/bin/env bash
# Configures (once) and builds one build folder. Usage: build.sh DIR [cmake options...]
# TARN_BUILD_TARGETS (space separated) builds only those targets and what they need.
set -euo pipefail
dir=$1; shift
top=$(cd "$(dirname "$0")/.." && pwd)
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S "$top" -B "$dir" -G Ninja "$@"
fi
targets=()
for t in ${TARN_BUILD_TARGETS:-}; do
  targets+=(--target "$t")
done
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
