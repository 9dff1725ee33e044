#!/usr/bin/env bash
# The system's main road over the real lobby: the scripted lobby server (with
# its notice page) and the scripted game server on 127.0.0.1, a copy of the
# installation folder whose settings point at them, Tovarin.exe run there;
# the driver (main_road.exe) types the login with real input, enters a room,
# watches the lobby's card-game client play one whole game and takes the
# player back to the lobby, checking the client's status records.
#
#   bash tools/road.sh [--seat] [OUTDIR] [SEED] [text|packet|both]
#
# The form the lobby and its lobby server speak: text, packets, or both one
# after the other (the default of the match road; the packet road's pictures
# go to OUTDIR-packet; the seat road speaks text unless told).
#
# --seat: the seat road instead of the match road: the room answers the
# entry with its desks, the lobby connects to the room's game server, the
# driver presses a free seat with real input and the server's confirmation
# starts the client (pictures room, seated; OUTDIR default .../road-seat).
#
# Uses the Windows build that runs here (build/win32, or build/win64 where
# 32-bit Wine cannot start); on a fresh machine it first installs what is
# missing and makes that build. Starts Xvfb when there is
# no display and a wineserver of its own. Pictures (login, main, waiting,
# deal, bidding, play, result, lobby; failed.png when a step fails) go to
# OUTDIR (default build/<win>/test-output/road). Every step prints its
# outcome; everything the road started is stopped at the end, also when it
# fails. The same road runs as the tests main_road and main_road_packet.
set -euo pipefail
seat=()
if [ "${1:-}" = --seat ]; then
  seat=(--seat)
  shift
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
. tools/build-lib.sh

built() {
  [ -x "$build/testbin/main_road.exe" ] && [ -f "$build/dist/Tovarin.exe" ] &&
    [ -f "$build/dist/qtz.exe" ]
}
build="build/$(windows_test_build)"
if ! built; then
  bash tools/install-deps.sh
  build="build/$(windows_test_build)"
  built || configure_and_build "${build#build/}"
fi
. tools/wine-env.sh
out=${1:-$build/test-output/road${seat:+-seat}}
seed=${2:-7}
# The seat road's room service speaks the text form.
forms=${3:-$([ ${#seat[@]} -gt 0 ] && echo text || echo both)}
[ "$forms" = both ] && forms="text packet"
for form in $forms; do
  dir=$out
  [ "$form" = packet ] && dir=$out-packet
  mkdir -p "$dir"
  rm -f "$dir"/*.png
done
out=$(cd "$out" && pwd)

trap wine_down EXIT
trap "exit 130" INT TERM
wine_up "$root/$build"

export VESK_PEERS="$root/tests/peers" VESK_DIST_DIR="$root/$build/dist" \
  VESK_TEST_DIR="$root/$build/testbin" VESK_TEST_OUTPUT="$root/$build/test-output"
# The peer host starts the scripted servers for the driver and stops them
# when it ends.
status=0
for form in $forms; do
  dir=$out
  [ "$form" = packet ] && dir=$out-packet
  echo "== the main road, $form form"
  python3 -u tests/peers/peerhost.py -- "$build/wine-run.sh" "$build/testbin/main_road.exe" \
    "$dir" "$seed" "$form" "${seat[@]}" || status=$?
  echo "pictures in $dir"
done
exit $status
