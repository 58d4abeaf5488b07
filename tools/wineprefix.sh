#!/usr/bin/env bash
# Makes a private Wine prefix by the project's one recipe, or derives one from another prefix, with the settings
# asked for. Every prefix of the tests, the run command, the measuring scripts and the pictures comes from here:
# the fonts a Chinese Windows shows, its font smoothing, the Windows version and the drive letters are set in
# this one place, so that what the tests see, what a maintainer sees and what the pictures show agree.
#
# Usage: tools/wineprefix.sh PREFIX [DPI] [--from BASE] [--dpi N] [--windows win7|win10] [--drive L:FOLDER]...
#   --from BASE        a copy of BASE (made first by this recipe when missing or out of date): hard links, with
#                      registry files of its own, as Wine rewrites them
#   --dpi N            the screen's dpi (96 unless given; DPI as second argument means the same)
#   --windows VERSION  the Windows the prefix reports: win7 (Wine's default, what the library tests expect) or
#                      win10 (what the tool serves; under Windows 7 a repair ends after sfc)
#   --drive L:FOLDER   drive L: maps to FOLDER, made empty when missing; a relative FOLDER lies in the prefix
#   --fakes FOLDER     the test bench's fake tools (sfc.exe, dism.exe, ping.exe, timeout.exe in FOLDER) go into
#                      the prefix's system folder, where the program looks for the tools; put there again
#                      whenever they differ, also into a prefix that is otherwise up to date
# A prefix remembers the recipe and the options it was made with. Asked again with the same, it is left as it
# is (no Wine process starts); asked with others, or made by an older recipe, or copied from a base that has
# been made anew since, it is made anew. Nothing outside the prefix is touched, never ~/.wine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# What a prefix made by this recipe is: any change of this file makes every prefix anew.
recipe=$(sha1sum "$0" | cut -c1-12)
readonly recipe

# The faces that stand in for Windows' Chinese UI fonts (see the README's closing note on fonts).
readonly cjk_face="Noto Sans CJK SC"
readonly ui_fonts=(宋体 SimSun 新宋体 NSimSun 微软雅黑 "Microsoft YaHei" Tahoma "MS Shell Dlg" "MS Shell Dlg 2")

usage() {
    sed -n 's/^# \{0,1\}//; /^Usage:/,/^A prefix/p' "$0" | sed '$d' >&2
    exit 2
}

[ $# -ge 1 ] || usage
prefix=$(realpath -m "$1")
shift
base='' dpi=96 windows=win7 drives=() fakes=''
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then dpi=$1; shift; fi
while [ $# -gt 0 ]; do
    case $1 in
        --from) base=$(realpath -m "${2:?}"); shift 2 ;;
        --dpi) dpi=${2:?}; shift 2 ;;
        --windows) windows=${2:?}; shift 2 ;;
        --drive) drives+=("${2:?}"); shift 2 ;;
        --fakes) fakes=$(realpath -m "${2:?}"); shift 2 ;;
        *) usage ;;
    esac
done
[[ $dpi =~ ^[0-9]+$ ]] || usage
case $windows in win7 | win10) ;; *) usage ;; esac
for drive in "${drives[@]}"; do [[ $drive =~ ^[d-yD-Y]:.+ ]] || usage; done

. "$here/wine-env.sh" "$prefix"
# A step that fails says which, and where: a prefix that could not be made is otherwise a test that fails
# with no output at all.
trap 'echo "wineprefix: making $prefix failed at line $LINENO: $BASH_COMMAND (status $?)" >&2' ERR
# Wine must hold none of our descriptors: the lock below (8) and a caller's (9) would outlive this script in
# Wine's background services.
quiet() { "$@" </dev/null >/dev/null 2>&1 8>&- 9>&-; }
# A Wine step of the recipe: its output is kept and shown only when it fails. A failed step is tried once more
# after the prefix's Wine processes are ended, since every step here may be repeated.
wine_step() {
    local log try status=0
    log=$(mktemp)
    for try in 1 2; do
        "$@" </dev/null >"$log" 2>&1 8>&- 9>&- && status=0 && break
        status=$?
        echo "wineprefix: '$*' failed in $WINEPREFIX (status $status, try $try); its output:" >&2
        tail -n 20 "$log" | sed 's/^/    /' >&2
        quiet "$here/wine-stop.sh" "$WINEPREFIX"
    done
    rm -f "$log"
    return "$status"
}

# The first line of a prefix's mark; a base's mark has a second line, its identity, that copies refer to.
wanted="recipe=$recipe dpi=$dpi windows=$windows drives=${drives[*]:-none}"
if [ -n "$base" ]; then
    "$0" "$base"
    wanted="$wanted from=$(sed -n 2p "$base/.rezazazu-ready")"
fi
mark="$prefix/.rezazazu-ready"

# The fake tools in the prefix's system folder (the 64-bit one: the tests run 64-bit programs only). Each file is
# replaced, never written into: a copy of a base prefix shares the base's files through hard links. Wine's own
# placeholder of the same name (in any case) goes first. The recipe's DllOverrides let the placed program win
# over Wine's built-in one.
place_fakes() {
    [ -n "$fakes" ] || return 0
    local system="$prefix/drive_c/windows/system32" tool existing
    if [ ! -d "$fakes" ]; then
        echo "wineprefix: no fake tools in $fakes (build the target rzfake); none placed" >&2
        return 0
    fi
    for tool in sfc dism ping timeout; do
        [ -f "$fakes/$tool.exe" ] || continue
        [ -f "$system/$tool.exe" ] && cmp -s "$fakes/$tool.exe" "$system/$tool.exe" && continue
        while IFS= read -r existing; do rm -f "$existing"; done \
            < <(find "$system" -maxdepth 1 -iname "$tool.exe")
        cp "$fakes/$tool.exe" "$system/$tool.exe.new.$$"
        mv -f "$system/$tool.exe.new.$$" "$system/$tool.exe"
    done
}

up_to_date() { [ -f "$mark" ] && [ "$(head -n 1 "$mark")" = "$wanted" ]; }
up_to_date && { place_fakes; exit 0; }

mkdir -p "$(dirname "$prefix")"
exec 8>"$prefix.lock"
flock 8
up_to_date && { place_fakes; exit 0; }

# The settings of the recipe, as one registry file (UTF-16 with a byte-order mark, as reg import wants it).
settings() {
    echo 'Windows Registry Editor Version 5.00'
    echo
    # Chinese glyphs for the dialog font, the GDI+ caption font and the usual Chinese UI fonts.
    echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
    for name in "${ui_fonts[@]}"; do echo "\"$name\"=\"$cjk_face\""; done
    echo
    # Windows 10's default smoothing: ClearType (subpixel, RGB order) at its standard contrast.
    echo '[HKEY_CURRENT_USER\Control Panel\Desktop]'
    echo '"FontSmoothing"="2"'
    echo '"FontSmoothingType"=dword:00000002'
    echo '"FontSmoothingGamma"=dword:00000578'
    echo '"FontSmoothingOrientation"=dword:00000001'
    printf '"LogPixels"=dword:%08x\n' "$dpi"
    echo
    # Without a window manager Wine stalls ~2 s at every hide or destroy of a managed window.
    echo '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]'
    echo '"Managed"="N"'
    echo
    # Crashes are detected from exit codes, never by a dialog waiting for a click.
    echo '[HKEY_CURRENT_USER\Software\Wine\WineDbg]'
    echo '"ShowCrashDialog"=dword:00000000'
    echo
    # The test bench's fake tools (--fakes), placed in the system folder, win over Wine's built-in programs of
    # the same names; where none is placed, Wine's own still runs.
    echo '[HKEY_CURRENT_USER\Software\Wine\DllOverrides]'
    for tool in sfc dism ping timeout; do echo "\"$tool.exe\"=\"native,builtin\""; done
}

work="$prefix.tmp"
rm -rf "$work"
if [ -n "$base" ]; then
    cp -al "$base" "$work"
    for f in "$base"/*.reg; do cp --remove-destination "$f" "$work/"; done
    rm -f "$work/.rezazazu-ready" "$work/.rezazazu-win10" "$work/.update-timestamp.lock"
    # The base's drive letters are its own.
    for drive in "${drives[@]}"; do rm -f "$work/dosdevices/$(echo "${drive%%:*}" | tr A-Z a-z):"; done
else
    mkdir -p "$work"
fi
# The recipe's Wine steps, in the prefix being made.
wine_settings() {
    . "$here/wine-env.sh" "$work"
    [ -n "$base" ] || wine_step wineboot -i
    settings | iconv -f UTF-8 -t UTF-16 >"$work/rezazazu-settings.reg"
    # The file's Windows name through drive Z: (the whole Unix tree in every prefix).
    wine_step wine reg import "Z:${work//\//\\}\\rezazazu-settings.reg"
    rm -f "$work/rezazazu-settings.reg"
    # Wine reports Windows 7 unless told otherwise; a copy takes its base's version unless asked for another.
    wine_step wine winecfg -v "$windows"
    quiet wineserver -w
}
( wine_settings )
# The user's known folders become plain folders of the prefix instead of links to $HOME: programs of ours
# write into them (the feedback library keeps undelivered records there).
for user in "$work"/drive_c/users/*; do
    for link in "$user"/*; do
        if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
    done
done
for drive in "${drives[@]}"; do
    letter=$(echo "${drive%%:*}" | tr A-Z a-z) folder=${drive#*:}
    if [[ $folder = /* ]]; then
        mkdir -p "$folder"
        ln -sfn "$folder" "$work/dosdevices/$letter:"
    else
        mkdir -p "$work/$folder"
        ln -sfn "../$folder" "$work/dosdevices/$letter:"
    fi
done
{
    echo "$wanted"
    echo "$(date +%s%N)-$$"
} >"$work/.rezazazu-ready"

# A prefix made by an earlier recipe or with other options goes; its wineserver first.
if [ -e "$prefix" ]; then
    if [ ! -f "$prefix/system.reg" ] && [ -n "$(ls -A "$prefix")" ]; then
        echo "wineprefix: $prefix holds something other than a Wine prefix; left alone" >&2
        rm -rf "$work"
        exit 1
    fi
    quiet "$here/wine-stop.sh" "$prefix"
    rm -rf "$prefix"
fi
mv "$work" "$prefix"
place_fakes
