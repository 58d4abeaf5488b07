# Sourced by the measuring scripts after they have set $root (the repository), $prefix (their Wine prefix)
# and $bin (the build's bin folder): the Wine wrappers for that prefix and the small helpers they share.

run() { "$root/tools/wine-run.sh" "$prefix" "$@"; }
# The Windows name of a Unix path, through drive Z: (the whole Unix tree in every prefix); no Wine process.
win() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}

# Starts PROGRAM [ARGS...] from its own folder in the background and waits up to 60 s for its first window that
# holds dialog item ITEM. Its output is dropped; its errors go to $program_errors when that names a file, and
# $program_debug, when set, gives it Wine debug channels (the test driver keeps the script's). Sets $shell
# (the background shell), $pid (the Windows process) and $hwnd (the window); fails, with both empty, when no
# such window showed.
# Usage: start_and_wait ITEM PROGRAM [ARGS...]
start_and_wait() {
    local item=$1 line
    shift
    (cd "$(dirname "$1")" && RZ_WINEDEBUG=${program_debug:-${RZ_WINEDEBUG:-}} run "$@" >/dev/null \
        2>>"${program_errors:-/dev/null}") &
    shell=$!
    line=$(run "$bin/windriver.exe" wait-window --exe "$(basename "$1")" --item "$item" --timeout 60000)
    pid=$(echo "$line" | field pid)
    hwnd=$(echo "$line" | field hwnd)
    [ -n "$hwnd" ]
}

# Accepts the agreement window $hwnd once its start button is enabled, then waits for the main panel until
# its LOCAL button is enabled; sets $panel.
accept_agreement() {
    run "$bin/windriver.exe" wait --hwnd "$hwnd" --item 1018 --state enabled --timeout 30000 >/dev/null
    run "$bin/windriver.exe" click --hwnd "$hwnd" --item 1018 >/dev/null
    panel=$(run "$bin/windriver.exe" wait-window --exe rezazazu.exe --item 1004 --timeout 30000 | field hwnd)
    run "$bin/windriver.exe" wait --hwnd "$panel" --item 1004 --state enabled --timeout 30000 >/dev/null
}

# The Linux process of the program IMAGE running in this prefix (Wine runs each Windows thread as a Linux
# thread of it).
linux_pid() {
    local p
    for p in $(pgrep -x "$1"); do
        { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && { echo "$p"; return; }
    done
}

# Strips the given copies as tools/package.sh strips what it ships. The build's own files keep the debug
# sections of the runtime libraries linked in, and Wine copies every section of an image whose sections are
# not page-aligned in the file into memory of the process: measured unstripped, the program and its two
# libraries would carry about 1 MB that no user's copy has.
strip_as_shipped() {
    local strip
    strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$bin/../CMakeCache.txt")
    "${strip:-strip}" --strip-unneeded "$@"
}

# A new folder holding a copy of the program's release files, stripped as shipped; prints its path. The
# program is run from such a copy: when its main window closes it removes the files it shipped with.
stage_release() {
    local folder
    folder=$(mktemp -d) &&
        cp "$bin/rezazazu.exe" "$bin/CorvaneSfcRepair.dll" "$bin/CorvaneFeedbackInformation.dll" "$folder/" &&
        strip_as_shipped "$folder"/*.exe "$folder"/*.dll &&
        echo "$folder"
}

# A new folder holding the bare dialog, stripped like the program it is the floor of; prints its path.
stage_floor() {
    local folder
    folder=$(mktemp -d) && cp "$bin/bare_dialog.exe" "$folder/" && strip_as_shipped "$folder/bare_dialog.exe" &&
        echo "$folder"
}

# The prefix (tools/wineprefix.sh) reports Windows 10, as the machines the tool serves do: under Wine's default,
# Windows 7, the program ends its run with success at the end of sfc and never reaches the network check or DISM.
# The test bench's fake tools wait in its system folder, where the program looks for sfc, DISM and ping.
windows10_prefix() {
    "$root/tools/wineprefix.sh" "$prefix" --windows win10 --fakes "$bin/fakes"
}

# Names the scenario file the fake tools play (they read it from the prefix's registry).
fake_scenario() {
    run reg add 'HKLM\Software\rezazazu test bench' /v FakeScenario /t REG_SZ /d "$(win "$1")" /f >/dev/null 2>&1
}
