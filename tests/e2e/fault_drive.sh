#!/usr/bin/env bash
# A real drive that fails on demand for the fault cases: a 4 MiB tmpfs linked as drive T: of
# the Wine prefix. The CTest fixture mounts it (root only; where that is refused it says why
# in FOLDER/fault-drive.missing and the cases skip with that reason) and unmounts it; the
# cases themselves call the other verbs through Wine, which runs a Unix program like any other.
#   fault_drive.sh up|down FOLDER         (FOLDER holds the mount point and the state)
#   fault_drive.sh clean FOLDER           writable, empty, the data folder back in place
#   fault_drive.sh ro|rw FOLDER           remounted read-only / writable
#   fault_drive.sh data FOLDER UNIX-PATH  the drive's folder data mounted over UNIX-PATH
#   fault_drive.sh rm FOLDER UNIX-PATH    removed as another program would (share modes unseen)
set -u
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
state=$2
mnt=$state/fault-drive
missing=$state/fault-drive.missing
marker=lumvex-fault-drive
data_mount=$state/fault-drive.data  # where the data folder was mounted over, for the clean-up

clean() {
    if [ -f "$data_mount" ]; then
        umount "$(cat "$data_mount")" 2>/dev/null
        rm -f "$data_mount"
    fi
    mountpoint -q "$mnt" || return 0
    mount -o remount,rw "$mnt" || return 1
    find "$mnt" -mindepth 1 -maxdepth 1 ! -name "$marker" -exec rm -rf {} +
}

case $1 in
    up)
        here=$(cd "$(dirname "$0")" && pwd)
        . "$here/../../scripts/lib/wine-env.sh"
        link=$WINEPREFIX/dosdevices/t:
        rm -f "$link" "$missing"
        mkdir -p "$mnt"
        if ! mountpoint -q "$mnt" && ! why=$(mount -t tmpfs -o size=4m lumvex-fault "$mnt" 2>&1); then
            echo "no tmpfs could be mounted for drive T: (${why:-mount refused}): the fault cases skip" | tee "$missing"
            exit 0
        fi
        clean
        touch "$mnt/$marker"
        ln -s "$mnt" "$link" ;;
    down)
        here=$(cd "$(dirname "$0")" && pwd)
        . "$here/../../scripts/lib/wine-env.sh"
        rm -f "$WINEPREFIX/dosdevices/t:"
        clean
        mountpoint -q "$mnt" && umount "$mnt"
        rmdir "$mnt" 2>/dev/null
        exit 0 ;;
    clean) clean ;;
    ro) mount -o remount,ro "$mnt" ;;
    rw) mount -o remount,rw "$mnt" ;;
    data)
        [ -f "$data_mount" ] && exit 0
        mkdir -p "$mnt/data" "$3" && mount --bind "$mnt/data" "$3" && printf '%s' "$3" > "$data_mount" ;;
    rm) rm -rf -- "$3" ;;
    *) echo "usage: $0 up|down|clean|ro|rw FOLDER | data|rm FOLDER UNIX-PATH" >&2; exit 2 ;;
esac
