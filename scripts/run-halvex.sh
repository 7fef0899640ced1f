#!/usr/bin/env bash
# Installs what is missing, builds, and starts Halvex against the scanner simulator on COM1.
# COM1 is mapped in a config folder of this run's own, so the user's ports.conf and settings
# stay untouched. The simulator stops when Halvex ends. Log in with the empty password.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

config="$(mktemp -d "${TMPDIR:-/tmp}/halvex-run.XXXXXX")"
sim_pid=""
stop() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$config"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The simulator prints its device path on its first line.
build/bin/hvxsim >"$config/hvxsim.out" 2>"$config/hvxsim.err" &
sim_pid=$!
device=""
for _ in $(seq 100); do
  device="$(head -n 1 "$config/hvxsim.out")"
  [ -n "$device" ] && break
  if ! kill -0 "$sim_pid" 2>/dev/null; then
    cat "$config/hvxsim.err" >&2
    echo "run-halvex: the scanner simulator did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$device" ]; then
  echo "run-halvex: the scanner simulator reported no device" >&2
  exit 1
fi

mkdir -p "$config/hvx"
printf '[Ports]\nCOM1=%s\n' "$device" >"$config/hvx/ports.conf"
echo "run-halvex: scanner simulator on $device (COM1); log in with the empty password"

status=0
XDG_CONFIG_HOME="$config" build/bin/halvex || status=$?
exit "$status"
