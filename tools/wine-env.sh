# Sourced by the test command: brings up (and takes down) what the Windows
# tests need around ctest: an X display, the build's Wine prefix with CJK font
# replacements and the settings below, and one persistent wineserver.
# Starting them before ctest keeps Wine's background services from holding
# ctest's output pipes open.

# Settings of every build's Wine prefix. Raise the number when they change:
# wine_up applies them once to each prefix that has an older stamp.
_wine_settings_stamp=.vesk-settings-2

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
  } | iconv -f UTF-8 -t UTF-16LE > "$out.body"
  { printf '\xff\xfe'; cat "$out.body"; } > "$out"
  rm -f "$out.body"
}

wine_up() {  # wine_up BUILD_DIR
  local build="$1"
  if [ -z "${DISPLAY:-}" ]; then
    # A display of our own, so that parallel runs do not share one.
    local n=97
    while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
    Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    VESK_XVFB_PID=$!
    for _ in $(seq 1 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    export DISPLAY=:$n
  fi
  . "$build/wine-vars.sh"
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
  "$VESK_WINESERVER" -p
  "$VESK_WINE" wineboot >/dev/null 2>&1 || true
}

wine_down() {
  [ -n "${VESK_WINESERVER:-}" ] && "$VESK_WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "${VESK_XVFB_PID:-}" ]; then
    kill "$VESK_XVFB_PID" >/dev/null 2>&1 || true
    unset VESK_XVFB_PID
  fi
}
