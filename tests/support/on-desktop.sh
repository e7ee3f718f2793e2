#!/bin/sh
# Runs a command on a desktop of its own: an X server (Xvfb, a 1440 x 900 screen on a free
# display) with the openbox window manager, which frames the windows as a user's desktop does.
# The command starts once the window manager has taken the screen, with DISPLAY set and the xcb
# platform; its exit status is the script's.
#   on-desktop.sh command [argument ...]
set -eu

run=$(mktemp -d "${TMPDIR:-/tmp}/pactilo-desktop-XXXXXX")
server=
manager=
finish() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$run"
}
trap finish EXIT
trap 'exit 143' TERM INT HUP

# The server writes the display it took to the pipe once it accepts connections. It never resets:
# a reset when the last client leaves (a look at the root window below, before the window
# manager is in) would turn away the clients that come meanwhile.
mkfifo "$run/display"
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp -noreset 3>"$run/display" \
    >"$run/server.log" 2>&1 &
server=$!
if ! read -r display <"$run/display" || [ -z "$display" ]; then
    cat "$run/server.log" >&2
    echo "on-desktop.sh: the X server did not start" >&2
    exit 2
fi
export DISPLAY=":$display"

# The window manager's files go to a home of its own, so no user's settings count.
mkdir -p "$run/home"
HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" XDG_CACHE_HOME="$run/home/.cache" \
    XDG_DATA_HOME="$run/home/.local/share" openbox --sm-disable >"$run/manager.log" 2>&1 &
manager=$!

# It has taken the screen when it names its check window on the root window and has set the
# free area (xprop cannot watch a property whose name no client has made yet, so this asks
# again until both are there or the window manager has ended).
taken() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='
}
tries=0
until taken; do
    tries=$((tries + 1))
    if ! kill -0 "$manager" 2>/dev/null || [ "$tries" -gt 1200 ]; then
        cat "$run/server.log" "$run/manager.log" >&2
        echo "on-desktop.sh: the window manager did not start" >&2
        exit 2
    fi
    sleep 0.05
done

export QT_QPA_PLATFORM=xcb
"$@" &
command=$!
trap 'kill "$command" 2>/dev/null; exit 143' TERM INT HUP
status=0
wait "$command" || status=$?
exit "$status"
