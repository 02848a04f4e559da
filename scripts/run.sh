#!/usr/bin/env bash
# Builds the client and the local server, starts the local server on loopback and then the client
# pointed at it; the server stops when the client exits. Installs missing Debian packages first.
# Arguments are passed to the client (for example --headless, --window 1000x562,
# --screenshot FILE --after SECONDS). LOCALSERVER_DATA moves the server's data folder.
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

data="${LOCALSERVER_DATA:-$build/localserver-data}"
status="$(mktemp)"
server_pid=""
stop_server() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -f "$status"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

"$build/tools/localserver/localserver" --data-dir "$data" >"$status" &
server_pid=$!

# The server prints one line once every port listens: "localserver http=P game=P game2=P mini=P".
http_port=""
for _ in $(seq 1 100); do
  line="$(grep -m1 '^localserver http=' "$status" || true)"
  if [ -n "$line" ]; then
    http_port="$(sed -E 's/.*http=([0-9]+).*/\1/' <<<"$line")"
    break
  fi
  if ! kill -0 "$server_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$http_port" ]; then
  echo "The local server did not start." >&2
  exit 1
fi
echo "$line"

# The local set-up's deployment settings: the packaged ones with the test store switched on, so
# that the coin shop completes purchases the local account server accepts.
deploy="$data/deploy_settings.plist"
python3 - "$build/Resources/res_config/deploy_settings.plist" "$deploy" <<'PY'
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    settings = plistlib.load(f)
settings["test_store"] = True
with open(sys.argv[2], "wb") as f:
    plistlib.dump(settings, f)
PY

set +e
"$build/app/gameclient" --http-host 127.0.0.1 --http-port "$http_port" --deploy-settings "$deploy" "${args[@]}"
code=$?
set -e
exit "$code"
