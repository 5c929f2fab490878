#!/usr/bin/env bash
# A tiny real drive for the file tests that need a disk to fill up part-way through a copy:
# a 1 MiB tmpfs linked as drive S: of the Wine prefix, with a marker file the tests look
# for. Mounting needs root; where it is refused, the drive is not made and those tests skip.
#   small_drive.sh up|down FOLDER      (FOLDER holds the mount point)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/lib/wine-env.sh"
mnt=$2/small-drive
link=$WINEPREFIX/dosdevices/s:
case $1 in
    up)
        rm -f "$link"
        mkdir -p "$mnt"
        if ! mountpoint -q "$mnt" && ! mount -t tmpfs -o size=1m lumvex-small "$mnt" 2>/dev/null; then
            echo "no tmpfs could be mounted here: the small-drive cases skip"
            exit 0
        fi
        rm -rf "${mnt:?}"/*
        touch "$mnt/lumvex-small-drive"
        ln -s "$mnt" "$link" ;;
    down)
        rm -f "$link"
        mountpoint -q "$mnt" && umount "$mnt"
        rmdir "$mnt" 2>/dev/null
        exit 0 ;;
    *) echo "usage: $0 up|down FOLDER" >&2; exit 2 ;;
esac
