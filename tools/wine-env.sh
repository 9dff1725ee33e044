# Sourced by the test command: brings up (and takes down) what the Windows
# tests need around ctest: an X display, the build's Wine prefix with CJK font
# replacements, and one persistent wineserver. Starting them before ctest keeps
# Wine's background services from holding ctest's output pipes open.

_wine_fonts_reg() {
  local out="$1" face
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in 宋体 新宋体 黑体 微软雅黑 SimSun NSimSun SimHei "Microsoft YaHei"; do
      printf '"%s"="WenQuanYi Zen Hei"\r\n' "$face"
    done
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
    local reg="$build/wine-fonts.reg"
    _wine_fonts_reg "$reg"
    "$VESK_WINE" regedit /S "Z:$(echo "$reg" | tr / '\\')" >/dev/null 2>&1 || true
    "$VESK_WINESERVER" -w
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
