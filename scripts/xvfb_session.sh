# Shared by the scripts that run the game on a private Xvfb display
# (bench/startup.sh, tools/screenshot.sh). Source it after defining `fail`
# and WORK (a scratch folder); it sets XVFB_PID and DISPLAY.

stop_pid() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

free_display() {
    local n
    for n in $(seq 90 199); do
        if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
            echo "$n"
            return
        fi
    done
    fail "no free X display number"
}

start_xvfb() {
    local n
    n=$(free_display)
    # -noreset: otherwise every last client's exit resets the server and the
    # next start stalls.
    Xvfb ":$n" -screen 0 1024x768x24 -noreset -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
        sleep 0.05
    done
    fail "Xvfb did not answer on $DISPLAY"
}

# The settings file the game reads on this system: key Brisquel\Kalvenor is
# <XDG_CONFIG_HOME>/Brisquel/Kalvenor.ini, and QSettings writes the value name
# 第一次启动 with its %U escapes. With the mark there, no rules box holds the start.
prepare_first_run_mark() {
    mkdir -p "$WORK/config/Brisquel"
    printf '[General]\n%%U7B2C%%U4E00%%U6B21%%U542F%%U52A8=假\n' >"$WORK/config/Brisquel/Kalvenor.ini"
    export XDG_CONFIG_HOME="$WORK/config"
}
