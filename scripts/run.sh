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
  # The middleware port; the quote feed takes the next one and the admin channel (with
  # TARN_ADMIN=1) the one after, so desks on different TARN_PORTs two apart never collide.
  port=${TARN_PORT:-7001}
  feed_port=$((port + 1))
  admin_port=$((port + 2))
  admin=()
  if [[ "${TARN_ADMIN:-0}" == 1 ]]; then
    admin=(--admin-listen "127.0.0.1:$admin_port")
  fi
  # A kept database made from older schema or seed files would miss the demo rows of new
  # tables: it is set aside and made anew.
  db="$data/backoffice.db"
  if [[ -f "$db" ]]; then
    status=0
    "$bin/backoffice" --db "$db" --seed demo --schema-status >/dev/null || status=$?
    if [[ $status -eq 3 ]]; then
      echo "The development database $db was made from an older schema: it is rebuilt with the demo seed (the old one is kept as $db.old)."
      mv -f "$db" "$db.old"
      rm -f "$db-wal" "$db-shm"
    elif [[ $status -ne 0 ]]; then
      echo "Cannot read the development database $db; remove it to start afresh."
      exit 1
    fi
  fi
  if [[ -x "$bin/tarnclient" ]]; then
    "$bin/backoffice" --listen "127.0.0.1:$port" --quote-listen "127.0.0.1:$feed_port" "${admin[@]}" \
      --db "$db" --seed demo &
    bo=$!
    trap 'kill $bo 2>/dev/null || true' EXIT
    # The client's station settings name this back office and its quote feed.
    sed -i -E "s/(<tuxedo ([^>]* )?ip=\")[^\"]*\"/\1127.0.0.1\"/; s/(<tuxedo ([^>]* )?port=\")[^\"]*\"/\1$port\"/" "$bin/config/tarnclient.xml"
    sed -i -E "s/^HOSTIP=.*/HOSTIP=127.0.0.1/; s/^HOSTPORT=.*/HOSTPORT=$port/" "$bin/config/server.ini"
    sed -i -E "s/^ip=.*/ip=127.0.0.1/; s/^port=.*/port=$feed_port/" "$bin/config/hqserver.ini"
    # The feed's futures source sends the recent trades ("H5"); a copy from before it lacks the key.
    grep -q '^stQH=' "$bin/config/hqserver.ini" || sed -i '/^sort=future/a stQH=H5' "$bin/config/hqserver.ini"
    if [[ ${#admin[@]} -gt 0 ]]; then
      # The back office makes a fresh token for the channel beside the database (mode 0600).
      token="$(cd "$(dirname "$db")" && pwd)/$(basename "$db").admin-token"
      echo "Admin channel on 127.0.0.1:$admin_port, its token in $token" \
        "(BACKOFFICE_ADMIN=127.0.0.1:$admin_port BACKOFFICE_ADMIN_TOKEN=$token build/bin/backoffice-admin ...)."
    fi
    for _ in $(seq 1 100); do
      (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
      kill -0 $bo 2>/dev/null || { echo "The development back office did not start."; exit 1; }
      sleep 0.1
    done
    echo "Development back office on 127.0.0.1:$port; demo operators and passwords are in README.md."
    cd "$bin"
    WSNADDR="//127.0.0.1:$port" TUXEDO_NAME="${TUXEDO_NAME:-tarn}" TUXEDO_PASS="${TUXEDO_PASS:-tarn-demo}" "$bin/tarnclient"
  else
    echo "The client program is not built yet: starting the development back office alone on 127.0.0.1:$port."
    exec "$bin/backoffice" --listen "127.0.0.1:$port" --quote-listen "127.0.0.1:$feed_port" "${admin[@]}" \
      --db "$db" --seed demo
  fi
else
  echo "Neither the client nor the development back office exists yet: the framework libraries were built in $bin; run scripts/test.sh to exercise them."
  ls "$bin"
fi
