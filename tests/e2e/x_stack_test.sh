#!/usr/bin/env bash
# The test stack starts what it promises and stops every process it started,
# by pid, also when the command inside it fails.
set -euo pipefail
stack=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "x_stack_test: $*" >&2; exit 1; }

status=0
"$stack" run --bin "$bin" -- bash -c '
  set -e
  cp "$PELTO_XSTACK_DIR/pids" "$0/pids"
  echo "$XDG_RUNTIME_DIR" > "$0/runtime"
  stat -c %a "$XDG_RUNTIME_DIR" > "$0/mode"
  xrandr --listmonitors > "$0/monitors"
  for pid in $(cat "$PELTO_XSTACK_DIR/pids"); do kill -0 "$pid"; done
  "$1/pelto-test-xwait" --timeout 1 wm
  "$1/pelto-test-xwait" --timeout 1 selection _NET_WM_CM_S0
  pactl list short sinks > "$0/sinks"
  exit 7' "$work" "$bin" || status=$?

[ "$status" -eq 7 ] || fail "the command's status was $status, not 7"
[ "$(wc -l <"$work/pids")" -eq 7 ] || fail "expected seven processes: $(tr '\n' ' ' <"$work/pids")"
grep -q '^Monitors: 2' "$work/monitors" || fail "not two monitors: $(cat "$work/monitors")"
[ "$(cat "$work/mode")" = 700 ] || fail "XDG_RUNTIME_DIR is not private"
[ ! -e "$(cat "$work/runtime")" ] || fail "XDG_RUNTIME_DIR was left behind"
for pid in $(cat "$work/pids"); do
  if kill -0 "$pid" 2>/dev/null; then fail "process $pid still runs"; fi
done
grep -q pelto_null "$work/sinks" || fail "no null sink: $(cat "$work/sinks")"

# Without a compositor everything else still runs.
"$stack" run --no-compositor --bin "$bin" -- bash -c '
  "$1/pelto-test-xwait" --timeout 1 wm
  ! "$1/pelto-test-xwait" --timeout 1 selection _NET_WM_CM_S0' _ "$bin" || fail "--no-compositor ran a compositor"

echo "x_stack_test: ok"
