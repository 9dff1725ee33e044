#!/usr/bin/env bash
# The main road, until the lobby starts the card-game client itself: the
# lobby's stand-in (a "游戏大厅" window) starts qtz.exe from the installation
# folder against the scripted game server on 127.0.0.1, plays one whole game
# through the table's buttons and keeps its pictures.
#
#   bash tools/road.sh [OUTDIR] [SEED]
#
# Uses the Windows build that runs here (build/win32, or build/win64 where
# 32-bit Wine cannot start), which must be built. Starts Xvfb when there is
# no display. Pictures (deal.png, bidding.png, play.png, result.png) and the
# lobby's records (lobby-reports.txt) go to OUTDIR (default
# build/<win>/test-output/road). Everything it started is stopped at the end,
# also when the road fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
. tools/build-lib.sh
. tools/wine-env.sh

build="build/$(windows_test_build)"
out=${1:-$build/test-output/road}
seed=${2:-7}
[ -x "$build/testbin/lobby_standin.exe" ] && [ -f "$build/dist/qtz.exe" ] || {
  echo "build first: cmake --build $build --target qtz lobby_standin" >&2
  exit 2
}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
server_pid=

stop_all() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  wine_down
  rm -rf "$work"
}
trap stop_all EXIT
trap "exit 130" INT TERM

wine_up "$root/$build"
# The scripted server prints "READY <port>" first.
python3 -u tests/peers/game_server.py --game "$seed" >"$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 1 100); do
  port=$(sed -n 's/^READY \([0-9]*\)$/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the game server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
echo "game server on 127.0.0.1:$port"

winpath() { echo "Z:$1" | tr / '\\'; }
status=0
"$build/wine-run.sh" "$build/testbin/lobby_standin.exe" "$(winpath "$root/$build/dist")" "$port" \
  "$(winpath "$out")" || status=$?
grep -E '^(GAME|RESULT|ERROR|REJECTED)' "$work/server.log" || true
echo "pictures and lobby records in $out"
exit $status
