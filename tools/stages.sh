# Sourced by the test command: times its stages. Each stage prints one line
# as it ends,
#   -- time: build win64: 412.3 s wall, 2950.1 s CPU
# (CPU: processor time of the stage's processes, summed over the cores, once
# they have ended; the Wine server's own time is not in it, as it is no
# child of the stage), and stage_summary prints every stage's line again
# with when it started and ended, counted from the command's start.
# A stage may run in the background beside others (stage_bg): its output
# goes to a file of its own and is printed as a whole when stage_wait
# collects it, with its status.

VESK_STAGE_T0=${EPOCHREALTIME}
VESK_STAGE_RECORDS=$(mktemp)
# The background stages' output: build/stage-logs/NAME.log.
VESK_STAGE_LOGS=${VESK_STAGE_LOGS:-$PWD/build/stage-logs}
mkdir -p "$VESK_STAGE_LOGS"
VESK_STAGE_TICK=$(getconf CLK_TCK)
declare -A VESK_STAGE_PIDS=()

# VESK_STAGE_NOW: processor time, in clock ticks, of this shell and of the
# children it has waited for (theirs include their own waited-for
# children's). Read here, not in a command substitution's subshell.
_stage_ticks() {
  local s
  read -r s </proc/$BASHPID/stat
  s=${s##*) }
  # shellcheck disable=SC2086 # the fields, split on spaces
  set -- $s
  VESK_STAGE_NOW=$((${12} + ${13} + ${14} + ${15}))
}

# Seconds since the command's start, one decimal.
_stage_since() {
  awk -v a="$VESK_STAGE_T0" -v b="$1" 'BEGIN { printf "%.1f", b - a }'
}

# stage_begin NAME ... stage_end NAME [STATUS]: times the commands between
# them as the stage NAME (for commands that must run in this shell).
stage_begin() {
  VESK_STAGE_BEGIN_T=${EPOCHREALTIME}
  _stage_ticks
  VESK_STAGE_BEGIN_C=$VESK_STAGE_NOW
}

stage_end() {
  local name="$1" rc="${2:-0}" t0="$VESK_STAGE_BEGIN_T" c0="$VESK_STAGE_BEGIN_C" t1 c1 wall cpu
  t1=${EPOCHREALTIME}
  _stage_ticks
  c1=$VESK_STAGE_NOW
  wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }')
  cpu=$(awk -v a="$c0" -v b="$c1" -v t="$VESK_STAGE_TICK" 'BEGIN { printf "%.1f", (b - a) / t }')
  local outcome=""
  [ "$rc" -ne 0 ] && outcome=" (FAILED, status $rc)"
  echo "-- time: $name: $wall s wall, $cpu s CPU$outcome"
  printf '%s|%s|%s|%s|%s|%s\n' "$name" "$(_stage_since "$t0")" "$(_stage_since "$t1")" \
    "$wall" "$cpu" "$rc" >>"$VESK_STAGE_RECORDS"
  return "$rc"
}

# run_stage NAME COMMAND...: runs COMMAND (in a subshell that stops at the
# first failing command) as the stage NAME, prints its timing line and
# returns its status. Timed from a subshell of its own, so that background
# stages ending meanwhile do not count in its processor time.
run_stage() {
  local name="$1"
  shift
  (
    stage_begin
    set +e
    (
      set -e
      "$@"
    )
    rc=$?
    set -e
    stage_end "$name" "$rc"
  )
}

# stage_bg NAME COMMAND...: runs the stage in the background, its output to
# a file of its own.
stage_bg() {
  local name="$1"
  shift
  local log="$VESK_STAGE_LOGS/${name//[^A-Za-z0-9_.-]/_}.log"
  echo "-- started in the background: $name (output when it ends)"
  (run_stage "$name" "$@") >"$log" 2>&1 </dev/null &
  VESK_STAGE_PIDS[$name]=$!
}

# stage_wait NAME: waits for a background stage, prints its output and
# returns its status.
stage_wait() {
  local name="$1" rc=0
  local log="$VESK_STAGE_LOGS/${name//[^A-Za-z0-9_.-]/_}.log"
  wait "${VESK_STAGE_PIDS[$name]}" || rc=$?
  unset "VESK_STAGE_PIDS[$name]"
  echo "== $name (ran in the background)"
  cat "$log"
  return "$rc"
}

# stage_wait_all: waits for the background stages still running (after
# another stage failed) and prints their output; their status is not
# returned, the command has failed already.
stage_wait_all() {
  local name
  for name in "${!VESK_STAGE_PIDS[@]}"; do
    stage_wait "$name" || true
  done
}

# stage_summary: every stage's figures, and the command's.
stage_summary() {
  local rc="${1:-0}" t1 c1
  t1=${EPOCHREALTIME}
  _stage_ticks
  c1=$VESK_STAGE_NOW
  echo "== stage times (seconds from the start; CPU: summed over the cores)"
  awk -F'|' 'BEGIN { printf "  %-34s %7s %7s %7s %8s\n", "stage", "start", "end", "wall", "CPU" }
    { printf "  %-34s %7s %7s %7s %8s%s\n", $1, $2, $3, $4, $5, ($6 != 0 ? "  FAILED" : "") }' \
    "$VESK_STAGE_RECORDS"
  printf '  %-34s %7s %7s %7s %8s%s\n' "the test command" 0.0 "$(_stage_since "$t1")" \
    "$(_stage_since "$t1")" \
    "$(awk -v c="$c1" -v t="$VESK_STAGE_TICK" 'BEGIN { printf "%.1f", c / t }')" \
    "$([ "$rc" -ne 0 ] && echo "  FAILED")"
  rm -f "$VESK_STAGE_RECORDS"
}
