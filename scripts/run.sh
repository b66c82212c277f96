#!/usr/bin/env bash
# The main job: builds the system and starts the client against the development back office
# (embedded SQLite database, demo seed).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=Release -DTARN_TESTS=OFF

bin="$top/build/bin"
data="${TARN_DATA:-$top/build/run}"
mkdir -p "$data"

if [[ -x "$bin/backoffice" ]]; then
  port=${TARN_PORT:-7001}
  if [[ -x "$bin/tarnclient" ]]; then
    "$bin/backoffice" --listen "127.0.0.1:$port" --db "$data/backoffice.db" --seed demo &
    bo=$!
    trap 'kill $bo 2>/dev/null || true' EXIT
    sleep 1
    WSNADDR="//127.0.0.1:$port" "$bin/tarnclient"
  else
    echo "The client program is not built yet: starting the development back office alone on 127.0.0.1:$port."
    exec "$bin/backoffice" --listen "127.0.0.1:$port" --db "$data/backoffice.db" --seed demo
  fi
else
  echo "Neither the client nor the development back office exists yet: the framework libraries were built in $bin; run scripts/test.sh to exercise them."
  ls "$bin"
fi
