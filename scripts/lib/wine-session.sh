# Starts a private Xvfb display and a fresh Wine prefix for one run, and
# stops both when the calling script exits. Source it, then call
# wine_session_start. Set CORVALA_USE_DISPLAY=1 to use the caller's display.
wine_session_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then "$WINESERVER" -k 2>/dev/null || true; fi
  if [ -n "${CORVALA_XVFB_PID:-}" ]; then kill "$CORVALA_XVFB_PID" 2>/dev/null || true; fi
  if [ -n "${CORVALA_SESSION_DIR:-}" ]; then rm -rf "$CORVALA_SESSION_DIR"; fi
}
wine_session_start() {
  CORVALA_SESSION_DIR=$(mktemp -d /tmp/corvala-wine.XXXXXX)
  trap wine_session_stop EXIT
  # Wine names Unix files in the C library's character set: without a real
  # zh_CN.UTF-8 locale every Chinese file name fails. Build it once into the
  # cache, leaving the system's locales alone.
  local locales="$CORVALA_CACHE/locale"
  if [ ! -d "$locales/zh_CN.UTF-8" ] && command -v localedef >/dev/null; then
    mkdir -p "$locales"
    local fresh; fresh=$(mktemp -d "$locales/.new.XXXXXX")
    localedef -i zh_CN -f UTF-8 "$fresh/zh_CN.UTF-8" >/dev/null 2>&1 &&
      { mv -n "$fresh/zh_CN.UTF-8" "$locales/" 2>/dev/null || true; }
    rm -rf "$fresh"
  fi
  if [ -d "$locales/zh_CN.UTF-8" ]; then export LOCPATH="$locales"; fi
  export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEPREFIX="$CORVALA_SESSION_DIR/prefix"
  export WINEARCH=win64
  # No menu builder, no Gecko or Mono prompts: the prefix stays bare.
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d;mscoree=d;mshtml=d"
  if [ -z "${CORVALA_USE_DISPLAY:-}" ] || [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display itself and tells its number: runs started
    # side by side never share one screen (and its pointer and focus).
    local fd_file="$CORVALA_SESSION_DIR/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    CORVALA_XVFB_PID=$!
    local n=""
    for _ in $(seq 100); do
      n=$(tr -dc 0-9 <"$fd_file" 2>/dev/null)
      [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    [ -n "$n" ] || { echo "wine-session: Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$n"
  fi
  "$WINE64" wineboot -i >/dev/null 2>&1 || true
  "$WINESERVER" -w 2>/dev/null || true
}
