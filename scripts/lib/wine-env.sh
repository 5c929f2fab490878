# Sourced by the scripts: the Wine environment Lumvex runs and is tested in.
# A private prefix, cached outside the source tree and keyed by the Wine version, a
# Chinese locale (ANSI code page 936, CJK font linking) and quiet Wine logging.
# LUMVEX_DPI (default 96) is the screen's DPI. Wine reads it (LogPixels) once, when a
# prefix's wineserver starts, so every DPI but 96 gets a prefix of its own (cached like the
# other) and a screen as much larger as the DPI is, so that the default window still fits.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
_wine_version=$("$WINE" --version 2>/dev/null | tr -c 'A-Za-z0-9.\n' '_')
LUMVEX_CACHE=${LUMVEX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumvex}
LUMVEX_DPI=${LUMVEX_DPI:-96}
case $LUMVEX_DPI in
    *[!0-9]*|'') echo "[lumvex] LUMVEX_DPI must be a whole number, not '$LUMVEX_DPI'" >&2; LUMVEX_DPI=96 ;;
esac
if [ "$LUMVEX_DPI" -lt 48 ] || [ "$LUMVEX_DPI" -gt 480 ]; then
    echo "[lumvex] LUMVEX_DPI $LUMVEX_DPI is outside 48..480; using 96" >&2
    LUMVEX_DPI=96
fi
_dpi_suffix=
[ "$LUMVEX_DPI" = 96 ] || _dpi_suffix=-dpi$LUMVEX_DPI
export WINEPREFIX=${LUMVEX_WINEPREFIX:-$LUMVEX_CACHE/prefix-${_wine_version:-unknown}}$_dpi_suffix
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
LUMVEX_SCREEN=${LUMVEX_SCREEN:-$((1024 * LUMVEX_DPI / 96))x$((700 * LUMVEX_DPI / 96))}
_lumvex_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Creates the prefix once (about 15 s) and marks it; later calls return at once. When Wine
# fails it says so with Wine's output and returns 1.
lumvex_prefix_ready() {
    local stamp="$WINEPREFIX/.lumvex-stamp" want="v2 $_wine_version screen=$LUMVEX_SCREEN${_dpi_suffix:+ dpi=$LUMVEX_DPI}"
    mkdir -p "$(dirname "$WINEPREFIX")" || return 1
    (
        flock 9
        [ "$(cat "$stamp" 2>/dev/null)" = "$want" ] && exit 0
        echo "[lumvex] preparing the Wine prefix $WINEPREFIX (first run only)" >&2
        log="$WINEPREFIX.log"
        wine_step() {  # command...: quiet unless it fails
            "$@" </dev/null >"$log" 2>&1 && return 0
            echo "[lumvex] preparing $WINEPREFIX failed: $*" >&2
            cat "$log" >&2
            return 1
        }
        wine_step "$WINE" wineboot -i || exit 1
        # Wine draws the symbols of window frames, the caption buttons among them, with Marlett.
        # This Wine never loads fonts-wine's folder, so without a copy in the prefix they come
        # out in a text font as letters: "0 1 r" for minimise, maximise, close.
        cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" || exit 1
        local reg="$WINEPREFIX/drive_c/lumvex-setup.reg"
        cat > "$reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="$LUMVEX_SCREEN"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf '%08x' "$LUMVEX_DPI")

[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]
"LogPixels"=dword:$(printf '%08x' "$LUMVEX_DPI")
REG
        wine_step "$WINE" regedit /S 'C:\lumvex-setup.reg' || exit 1
        wine_step "$WINESERVER" -w || exit 1
        echo "$want" > "$stamp"
    ) 9>"$WINEPREFIX.lock" || return 1
    lumvex_prng_stand_in
}

# Wine 8 has no bcryptprimitives.dll, which the decoding engine imports: without it the
# viewer silently decodes with GDI+ alone. A stand-in built from tools/wine goes into the
# prefix's system32 (fresh or cached alike), never beside the exe: Windows has the real one.
lumvex_prng_stand_in() {
    local src="$_lumvex_root/tools/wine/bcryptprimitives.c" dll="$LUMVEX_CACHE/stand-in/bcryptprimitives.dll"
    local sys="$WINEPREFIX/drive_c/windows/system32"
    [ -f "$src" ] && [ -d "$sys" ] && mkdir -p "$LUMVEX_CACHE/stand-in" || return 0
    (
        flock 9
        if [ ! -f "$dll" ] || [ "$src" -nt "$dll" ]; then
            x86_64-w64-mingw32-gcc -O2 -shared -s -o "$dll.tmp" "$src" -ladvapi32 || {
                echo "[lumvex] could not build the bcryptprimitives stand-in; the engine will fall back" >&2
                exit 0
            }
            mv "$dll.tmp" "$dll"
        fi
        cmp -s "$dll" "$sys/bcryptprimitives.dll" || cp "$dll" "$sys/bcryptprimitives.dll"
    ) 9>"$LUMVEX_CACHE/stand-in.lock"
}

# Starts a private Xvfb; sets DISPLAY and XVFB_PID. Never reuses someone else's display.
lumvex_start_xvfb() {
    local fifo n
    fifo=$(mktemp -u "${TMPDIR:-/tmp}/lumvex-xvfb.XXXXXX")
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${LUMVEX_SCREEN}x24" -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
    XVFB_PID=$!
    read -r -t 20 n <"$fifo" || n=
    rm -f "$fifo"
    if [ -z "$n" ]; then
        echo "[lumvex] Xvfb did not start" >&2
        kill "$XVFB_PID" 2>/dev/null
        return 1
    fi
    export DISPLAY=":$n"
}
