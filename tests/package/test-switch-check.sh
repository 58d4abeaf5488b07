#!/usr/bin/env bash
# tools/package.sh --check-zips on made-up release zips: a zip passes only when none of its files names a
# test-only setting, as plain text or as a Windows program's UTF-16 text, wherever the file lies in the zip.
set -uo pipefail
package=${1:?path of tools/package.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

utf16() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; }

# make_zip <case> <file> <content command...>: a folder rezazazu-x/ with a clean program and the file given.
make_zip() {
    local dir="$work/$1" name=$2
    shift 2
    mkdir -p "$dir/rezazazu-x/sub"
    { printf 'MZ\0\0'; utf16 "CorvaneFeedbackInformation.ini"; printf 'CORVANE_FEEDBACK\0INI'; } \
        >"$dir/rezazazu-x/rezazazu.exe"
    "$@" >"$dir/rezazazu-x/$name"
    (cd "$dir" && zip -q -r -X "rezazazu-x.zip" rezazazu-x && rm -rf rezazazu-x)
}

failures=0
# case | file in the zip | its content | expected exit status of the check
check() {
    local name=$1 expected=$2 status
    "$package" --check-zips "$work/$name" >"$work/$name.out" 2>&1
    status=$?
    if [ "$status" != "$expected" ]; then
        echo "FAIL $name: check exited $status, expected $expected"
        sed 's/^/    /' "$work/$name.out"
        failures=$((failures + 1))
    else
        echo "ok   $name (exit $status)"
    fi
}

make_zip clean CorvaneFeedbackInformation.dll printf 'MZ\0\0only the settings file: CorvaneFeedbackInformation.ini'
check clean 0
make_zip ascii-in-ini CorvaneFeedbackInformation.sample.ini printf '; CORVANE_FEEDBACK_INI=C:\\x.ini\r\n'
check ascii-in-ini 1
make_zip utf16-in-dll CorvaneFeedbackInformation.dll utf16 "CORVANE_FEEDBACK_INI"
check utf16-in-dll 1
make_zip utf16-in-subfolder sub/helper.dll utf16 "x CORVANE_FEEDBACK_INI y"
check utf16-in-subfolder 1
# One bad zip among good ones fails the whole check.
make_zip mixed CorvaneFeedbackInformation.dll utf16 "CORVANE_FEEDBACK_INI"
mkdir -p "$work/mixed/good" && make_zip mixed/good CorvaneSfcRepair.dll printf 'MZ clean' &&
    mv "$work/mixed/good/rezazazu-x.zip" "$work/mixed/good.zip"
check mixed 1
mkdir -p "$work/empty"
check empty 1

[ $failures = 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"
