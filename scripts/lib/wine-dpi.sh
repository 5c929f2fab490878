# Sourced after wine-env.sh: a prefix of its own whose screen runs at N dots per inch.
# Wine takes LogPixels when its server starts, so the setting goes in before any server of
# that prefix runs and the prefix never shares a server with one at another DPI.
#   lumvex_prefix_at_dpi N    sets WINEPREFIX to the prefix for N (made once) and readies it
lumvex_prefix_at_dpi() {
    local dpi=$1
    case $dpi in '' | *[!0-9]*) echo "[lumvex] DPI must be a number: $dpi" >&2; return 2 ;; esac
    export WINEPREFIX="$LUMVEX_CACHE/prefix-${_wine_version:-unknown}-dpi$dpi"
    lumvex_prefix_ready || return 1
    local stamp="$WINEPREFIX/.lumvex-dpi"
    [ "$(cat "$stamp" 2>/dev/null)" = "$dpi" ] && return 0
    local hex reg="$WINEPREFIX/drive_c/lumvex-dpi.reg"
    hex=$(printf '%08x' "$dpi")
    cat > "$reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$hex

[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]
"LogPixels"=dword:$hex
REG
    "$WINE" regedit /S 'C:\lumvex-dpi.reg' </dev/null >/dev/null 2>&1 || return 1
    # The server that read the old value goes; the next one starts with the new.
    "$WINESERVER" -k 2>/dev/null
    "$WINESERVER" -w 2>/dev/null
    echo "$dpi" > "$stamp"
}
