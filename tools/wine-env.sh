# Sourced by the test command: brings up (and takes down) what the Windows
# tests need around ctest: an X display, the build's Wine prefix with CJK font
# replacements and the settings below, and one persistent wineserver.
# Starting them before ctest keeps Wine's background services from holding
# ctest's output pipes open.

# Settings of every build's Wine prefix. Raise the number when they change:
# wine_up applies them once to each prefix that has an older stamp.
_wine_settings_stamp=.vesk-settings-3

_wine_settings_reg() {
  local out="$1" face
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    # 宋体 becomes a Ming face with hand-made bitmaps at 11 to 16 pixels, as
    # SimSun has: the system's 12-pixel 宋体 stays readable. Its em square
    # fills the cell as SimSun's does, so sizes match too.
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in 宋体 新宋体 SimSun NSimSun; do
      printf '"%s"="AR PL UMing CN"\r\n' "$face"
    done
    for face in 黑体 微软雅黑 SimHei "Microsoft YaHei"; do
      printf '"%s"="WenQuanYi Zen Hei"\r\n' "$face"
    done
    # A Latin face asked for with the GB2312 character set falls back to
    # the Song face, as on a Chinese Windows.
    printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    printf '"Arial,134"="AR PL UMing CN,134"\r\n'
    # Xvfb runs no window manager: without this, Wine waits up to two
    # seconds for one each time an active window is hidden or destroyed.
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n'
    printf '"Managed"="N"\r\n'
    # Without a sound device, every program's audio driver asks ALSA for a
    # card and prints a dozen lines about the missing one: no driver then.
    # The programs' sound calls fail quietly, as on a machine without sound.
    if ! _wine_have_sound; then
      printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n'
      printf '"Audio"=""\r\n'
    fi
  } | iconv -f UTF-8 -t UTF-16LE > "$out.body"
  { printf '\xff\xfe'; cat "$out.body"; } > "$out"
  rm -f "$out.body"
}

_wine_have_sound() {
  [ -d /dev/snd ] && [ -n "$(ls -A /dev/snd 2>/dev/null)" ]
}

# How many screens of their own the tests get: half as many as there are
# processors, from two to four.
wine_screen_count() {
  local n=$(( $(nproc) / 2 ))
  [ "$n" -lt 2 ] && n=2
  [ "$n" -gt 4 ] && n=4
  echo "$n"
}

VESK_SCREEN_PIDS=()
VESK_SCREEN_PREFIXES=()

wine_up() {  # wine_up BUILD_DIR
  local build="$1"
  if [ -z "${DISPLAY:-}" ]; then
    # A display of our own, so that parallel runs do not share one.
    local line
    line=$(_wine_new_display 97)
    VESK_XVFB_PID=${line#* }
    export DISPLAY=:${line%% *}
  fi
  . "$build/wine-vars.sh"
  _wine_make_prefix "$build"
  "$VESK_WINESERVER" -p
  "$VESK_WINE" wineboot >/dev/null 2>&1 || true
  _wine_keep_desktop "$build" "$WINEPREFIX"
}

# The build's Wine prefix (after its wine-vars.sh): made on first use, and
# given the settings above where its stamp is older.
_wine_make_prefix() {  # BUILD_DIR
  local build="$1"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$VESK_WINE" wineboot -i >/dev/null 2>&1 || true
  fi
  if [ ! -f "$WINEPREFIX/$_wine_settings_stamp" ]; then
    local reg="$build/wine-settings.reg"
    _wine_settings_reg "$reg"
    "$VESK_WINE" regedit /S "Z:$(echo "$reg" | tr / '\\')" >/dev/null 2>&1 || true
    # Stopping the server writes the registry out.
    "$VESK_WINESERVER" -k >/dev/null 2>&1 || true
    touch "$WINEPREFIX/$_wine_settings_stamp"
  fi
}

# wine_prepare BUILD_DIR COUNT: makes the build's Wine prefix and the COUNT
# screens' copies of it ahead (wine_up and wine_screens_up then find them
# made), on a display of its own, and stops what it started. Needs only the
# build's configuration (wine-vars.sh): the test command runs it while the
# build compiles.
wine_prepare() {
  local build="$1" count="$2"
  (
    line=$(_wine_new_display 97)
    trap 'kill "${line#* }" >/dev/null 2>&1 || true' EXIT
    export DISPLAY=:${line%% *}
    . "$build/wine-vars.sh"
    _wine_make_prefix "$build"
    _wine_copy_screens "$build" "$count" "$WINEPREFIX" >/dev/null
    "$VESK_WINESERVER" -k >/dev/null 2>&1 || true
  )
}

# Wine ends the desktop's process a few seconds after the last program on it
# ends, and the next program starts it again with that program's output
# handles: under ctest, that test's output pipe would stay open until the
# desktop is idle again. Where the build has it, desktop_keeper.exe holds the
# desktop of PREFIX until the server stops.
_wine_keep_desktop() {  # BUILD_DIR PREFIX
  local keeper="$1/testbin/desktop_keeper.exe" ready="$2/desktop-kept"
  [ -f "$keeper" ] || return 0
  rm -f "$ready"
  WINEPREFIX="$2" "$VESK_WINE" "$keeper" "Z:$(echo "$ready" | tr / '\\')" \
    </dev/null >/dev/null 2>&1 &
  for _ in $(seq 1 300); do [ -e "$ready" ] && return 0; sleep 0.1; done
  echo "wine-env: the desktop keeper of $2 did not start" >&2
}

# A free X display number from $1 up; starts Xvfb there and prints
# "NUMBER PID".
_wine_new_display() {
  local n="$1"
  while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 1 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  echo "$n $pid"
}

# wine_screens_up BUILD_DIR COUNT (after wine_up): COUNT screens of their own
# for the tests that must be alone on a screen (real input, the foreground,
# pictures of the whole screen, the one lobby a machine runs). Each screen is
# an Xvfb display with a copy of the build's Wine prefix and its own
# wineserver; ctest hands them out from BUILD_DIR/screens.json (the tests'
# resource "screens") and wine-run.sh moves a test there. Such tests then
# run beside each other and beside the others on the shared display.
wine_screens_up() {
  local build="$1" count="$2" id line copied
  local main_prefix="$WINEPREFIX"
  mkdir -p "$build/screens"
  rm -f "$build"/screens/*.sh
  VESK_SCREEN_PIDS=()
  VESK_SCREEN_PREFIXES=()
  local json='{"version": {"major": 1, "minor": 0}, "local": [{"screens": ['
  copied=$(_wine_copy_screens "$build" "$count" "$main_prefix")
  for id in $(seq 1 "$count"); do
    local prefix="$build/screens/wineprefix-$id"
    line=$(_wine_new_display 200)
    VESK_SCREEN_PIDS+=("${line#* }")
    VESK_SCREEN_PREFIXES+=("$prefix")
    printf 'export DISPLAY=:%s\nexport WINEPREFIX="%s"\n' "${line%% *}" "$prefix" \
      > "$build/screens/$id.sh"
    if [ "$id" -gt 1 ]; then json+=', '; fi
    json+="{\"id\": \"$id\", \"slots\": 1}"
  done
  json+=']}]}'
  echo "$json" > "$build/screens.json"
  # The build's own server again if it was stopped for a copy, then each
  # screen's server and its desktop, side by side.
  if [ -n "$copied" ]; then
    "$VESK_WINESERVER" -p
    "$VESK_WINE" wineboot >/dev/null 2>&1 || true
    _wine_keep_desktop "$build" "$main_prefix"
  fi
  local boots=()
  for id in $(seq 1 "$count"); do
    (. "$build/screens/$id.sh"
     "$VESK_WINESERVER" -p >/dev/null 2>&1
     "$VESK_WINE" wineboot >/dev/null 2>&1 || true
     _wine_keep_desktop "$build" "$WINEPREFIX") &
    boots+=($!)
  done
  wait "${boots[@]}"
}

# Copies of the build's prefix PREFIX (without its temporary files) for
# screens 1 to COUNT, made again where the build's prefix has newer
# settings; its server stops first, which writes its registry out. Prints
# "copied" when it made one.
_wine_copy_screens() {  # BUILD_DIR COUNT PREFIX
  local build="$1" count="$2" main_prefix="$3" id copied=
  for id in $(seq 1 "$count"); do
    if [ ! -f "$build/screens/wineprefix-$id/$_wine_settings_stamp" ]; then
      "$VESK_WINESERVER" -k >/dev/null 2>&1 || true
      copied=1
      break
    fi
  done
  for id in $(seq 1 "$count"); do
    local prefix="$build/screens/wineprefix-$id"
    if [ ! -f "$prefix/$_wine_settings_stamp" ]; then
      rm -rf "$prefix"
      mkdir -p "$prefix"
      tar -C "$main_prefix" --exclude='./drive_c/users/*/Temp/*' -cf - . | tar -C "$prefix" -xf -
    fi
  done
  [ -z "$copied" ] || echo copied
}

wine_down() {
  local prefix
  for prefix in "${VESK_SCREEN_PREFIXES[@]}"; do
    WINEPREFIX="$prefix" "$VESK_WINESERVER" -k >/dev/null 2>&1 || true
  done
  [ ${#VESK_SCREEN_PIDS[@]} -gt 0 ] && kill "${VESK_SCREEN_PIDS[@]}" >/dev/null 2>&1 || true
  VESK_SCREEN_PIDS=()
  VESK_SCREEN_PREFIXES=()
  [ -n "${VESK_WINESERVER:-}" ] && "$VESK_WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "${VESK_XVFB_PID:-}" ]; then
    kill "$VESK_XVFB_PID" >/dev/null 2>&1 || true
    unset VESK_XVFB_PID
    # The display is gone: a later wine_up in this shell starts another.
    unset DISPLAY
  fi
}
