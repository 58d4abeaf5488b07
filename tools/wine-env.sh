# Sourced by the scripts that run our Windows programs: Wine settings of the project.
# Usage: . tools/wine-env.sh <prefix>
export WINEPREFIX="$1"
export WINEARCH=win64
# RZ_WINEDEBUG gives Wine debug channels to one run (e.g. +loaddll); quiet otherwise.
export WINEDEBUG=${RZ_WINEDEBUG:--all}
# Skip the Mono and Gecko installers; nothing of ours needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Simplified-Chinese code pages (936) as on the Windows the tool serves.
export LC_ALL=zh_CN.UTF-8
export LANG=zh_CN.UTF-8
