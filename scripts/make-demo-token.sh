#!/usr/bin/env bash
# Makes a softhsm2 USB key for a demo operator, for key mode on a station without a real key.
# Usage: make-demo-token.sh [PROGRAM_DIR] [LOGIN_NO] [HOLDER] [PIN]
# Afterwards start the client with SOFTHSM2_CONF=<PROGRAM_DIR>/tokens/softhsm2.conf and
# TARN_PKCS11_MODULE=/usr/lib/softhsm/libsofthsm2.so (or register softhsm2 with p11-kit).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$top/build/bin}
login=${2:-00010002}
holder=${3:-张伟}
pin=${4:-123456}
so_pin=${TARN_DEMO_SO_PIN:-12345678}

tokens="$bin/tokens"
mkdir -p "$tokens/store"
chmod 700 "$tokens" "$tokens/store"
cat > "$tokens/softhsm2.conf" <<CONF
directories.tokendir = $tokens/store
objectstore.backend = file
log.level = ERROR
CONF
export SOFTHSM2_CONF="$tokens/softhsm2.conf"
export TARN_PKCS11_MODULE=${TARN_PKCS11_MODULE:-/usr/lib/softhsm/libsofthsm2.so}
softhsm2-util --init-token --free --label "tarn-$login" --pin "$pin" --so-pin "$so_pin" >/dev/null
# The holder's name is stored as the shell reads it: GBK bytes.
"$bin/tokenprov" info OpetatorInfo "$login-$(printf '%s' "$holder" | iconv -f UTF-8 -t GBK)"
echo "Demo key for $login made in $tokens (SOFTHSM2_CONF=$SOFTHSM2_CONF)"
