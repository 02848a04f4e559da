#!/usr/bin/env bash
# Builds the client and starts it. Installs missing Debian packages first.
# Arguments are passed to the client (for example --headless, --window 1000x562).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
gc_ensure_deps

build="$root/build/run"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGC_BUILD_TESTS=OFF -DGC_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

args=("$@")
if [ -z "${DISPLAY:-}" ] && [[ ! " ${args[*]-} " =~ " --headless " ]]; then
  echo "No display found: running headless."
  args+=("--headless")
fi
exec "$build/app/gameclient" "${args[@]}"
