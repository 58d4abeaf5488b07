#!/usr/bin/env bash
# Maps the drive letters K: to N: of a Wine prefix to empty folders, so that the discovery tests have drives
# to put service clients on (which of them count as USB the tests decide), or removes the mapping again.
# Usage: tests/client/drives.sh <prefix> <folder> map|unmap
set -eu
prefix=$1 folder=$2 action=$3
for letter in k l m n; do
  link="$prefix/dosdevices/$letter:"
  case "$action" in
    map)
      mkdir -p "$folder/$letter"
      rm -f "$link"
      ln -s "$folder/$letter" "$link"
      ;;
    unmap)
      # Only our own links: never a drive that something else mapped.
      if [ -L "$link" ] && [ "$(readlink "$link")" = "$folder/$letter" ]; then rm -f "$link"; fi
      rm -rf "${folder:?}/$letter"
      ;;
    *) echo "usage: $0 <prefix> <folder> map|unmap" >&2; exit 2 ;;
  esac
done
