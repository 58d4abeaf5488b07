#!/usr/bin/env bash
# Lays out the release folders (the program and our two DLLs side by side, plus the sample settings files)
# for win32 and win64, checks them and zips them:
#   dist/rezazazu-<version>-win32/ and dist/rezazazu-<version>-win32.zip (from build/i686-release)
#   dist/rezazazu-<version>-win64/ and dist/rezazazu-<version>-win64.zip (from build/x86_64-release)
# The release trees are configured without the tests, whatever other trees exist, so every command that packages
# leaves the same zips; a shipped file that holds the name of a test-only setting fails the packaging.
# Usage: tools/package.sh [--no-build]     (--no-build: package what the release trees hold)
#        tools/package.sh --check-zips [FOLDER]   (only check the zips in FOLDER, default dist/)
set -uo pipefail
. "$(dirname "$0")/common.sh"

build=1
check_only=
case ${1:-} in
    --no-build) build=0 ;;
    --check-zips) check_only=${2:-$RZ_ROOT/dist} ;;
    '') ;;
    *) sed -n 's/^# \{0,1\}//; /^Usage:/,/^$/p' "$0" >&2; exit 2 ;;
esac

# Settings that only a test build may honour: their names never appear in a shipped file, neither as text nor as
# the UTF-16 text of a Windows program.
TEST_ONLY_SETTINGS=(CORVANE_FEEDBACK_INI CORVANE_FEEDBACK_SPOOL_BASE)

# Windows' own DLLs that our programs may import; anything else (a compiler runtime such as
# libstdc++-6.dll, libgcc_s_*.dll or libwinpthread-1.dll) would be missing on the user's machine.
SYSTEM_DLLS=" ADVAPI32.DLL BCRYPT.DLL COMCTL32.DLL COMDLG32.DLL CRYPT32.DLL DWMAPI.DLL GDI32.DLL GDIPLUS.DLL
 IMM32.DLL IPHLPAPI.DLL KERNEL32.DLL MSIMG32.DLL MSVCRT.DLL NTDLL.DLL OLE32.DLL OLEAUT32.DLL PSAPI.DLL
 RPCRT4.DLL SETUPAPI.DLL SHELL32.DLL SHLWAPI.DLL USER32.DLL USERENV.DLL UXTHEME.DLL VERSION.DLL WINHTTP.DLL
 WININET.DLL WINMM.DLL WS2_32.DLL "

# The mingw objdump reads both PE32 and PE32+.
RZ_OBJDUMP=x86_64-w64-mingw32-objdump
failures=0
fail() {
    echo "package: $*" >&2
    failures=$((failures + 1))
}

# check_binary <file> <pei-i386|pei-x86-64> <extra allowed DLLs>
check_binary() {
    local file=$1 format=$2 dll allowed
    # One blank between names (the list spans lines), so that every name matches as " NAME ".
    allowed=" $(echo $SYSTEM_DLLS $3) "
    "$RZ_OBJDUMP" -f "$file" | grep -q "file format $format\$" ||
        fail "$(basename "$file") is not $format: $("$RZ_OBJDUMP" -f "$file" | sed -n 's/.*file format //p')"
    while read -r dll; do
        case "$allowed" in
            *" ${dll^^} "*) ;;
            *) fail "$(basename "$file") needs $dll, which is no Windows system DLL" ;;
        esac
    done < <("$RZ_OBJDUMP" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
}

# test_switches <file>: the test-only settings the file names, one a line.
test_switches() {
    local name
    for name in "${TEST_ONLY_SETTINGS[@]}"; do
        if LC_ALL=C grep -q -a -F "$name" "$1" ||
            x86_64-w64-mingw32-strings -a -e l "$1" | grep -q -F "$name"; then
            echo "$name"
        fi
    done
}

# check_zip <zip>: every file in the zip is free of test-only settings.
check_zip() {
    local zip=$1 tmp file found status=0
    tmp=$(mktemp -d)
    if ! unzip -q "$zip" -d "$tmp"; then
        fail "$(basename "$zip") cannot be unpacked"
        rm -rf "$tmp"
        return 1
    fi
    while IFS= read -r -d '' file; do
        found=$(test_switches "$file")
        if [ -n "$found" ]; then
            fail "$(basename "$zip"): ${file#"$tmp"/} holds the test-only setting $(echo $found)"
            status=1
        fi
    done < <(find "$tmp" -type f -print0)
    rm -rf "$tmp"
    return $status
}

if [ -n "$check_only" ]; then
    zips=("$check_only"/*.zip)
    [ -f "${zips[0]}" ] || { echo "package: no zips in $check_only" >&2; exit 1; }
    for zip in "${zips[@]}"; do check_zip "$zip"; done
    [ $failures = 0 ] && rz_say "${#zips[@]} zip(s) in $check_only hold no test-only setting"
    exit $((failures > 0))
fi

package() {
    local arch=$1 suffix=$2 format=$3
    local dir="$RZ_ROOT/build/$arch-release" version name out failed_before=$failures
    if [ $build = 1 ]; then
        rz_build_release "$arch" || return 1
    fi
    if ! grep -q '^REZAZAZU_TESTS:BOOL=OFF' "$dir/CMakeCache.txt" 2>/dev/null; then
        fail "build/$arch-release is not a tree configured without the tests"
        return 1
    fi
    if [ ! -f "$dir/release-files.txt" ]; then
        fail "build/$arch-release has no release list (is cmake/Package.cmake included by the root CMakeLists.txt?)"
        return 1
    fi
    version=$(rz_version "$arch-release")
    name="rezazazu-$version-$suffix"
    out="$RZ_ROOT/dist/$name"
    rm -rf "$out" "$out.zip"
    mkdir -p "$RZ_ROOT/dist"
    cmake --install "$dir" --prefix "$out" >/dev/null || {
        fail "install of build/$arch-release failed"
        return 1
    }
    if [ ! -d "$out" ]; then
        fail "build/$arch-release has nothing to package"
        return 1
    fi
    local file count=0
    while read -r file; do
        [ -n "$file" ] || continue
        count=$((count + 1))
        [ -f "$out/$file" ] || fail "$name lacks $file"
    done <"$dir/release-files.txt"
    [ -f "$out/rezazazu.exe" ] || echo "package: note: $name has no rezazazu.exe yet"
    for file in "$out"/*.exe "$out"/*.dll; do
        [ -f "$file" ] || continue
        "$arch-w64-mingw32-strip" --strip-unneeded "$file" 2>/dev/null
        case "$(basename "$file")" in
            rezazazu.exe) check_binary "$file" "$format" CORVANESFCREPAIR.DLL ;;
            *) check_binary "$file" "$format" "" ;;
        esac
    done
    if [ $failures -gt $failed_before ]; then
        rz_say "dist/$name failed its checks: not zipped"
        return 1
    fi
    (cd "$RZ_ROOT/dist" && zip -q -r -X "$name.zip" "$name") || fail "zip of $name failed"
    # What ships is checked as it ships: the zip's own files.
    if ! check_zip "$out.zip"; then
        rm -f "$out.zip"
        rz_say "dist/$name holds a test-only setting: zip removed"
        return 1
    fi
    rz_say "dist/$name.zip: $count files ($(du -k "$out.zip" | cut -f1) KiB)"
}

package i686 win32 pei-i386
package x86_64 win64 pei-x86-64
if [ $failures -gt 0 ]; then
    rz_say "packaging found $failures problem(s)"
    exit 1
fi
