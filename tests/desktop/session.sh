# The desktop test session: the real game on a private X server with a
# window manager (openbox), a notification area (trayer) and a sound server
# (PulseAudio with a null sink), driven with xdotool and read back through
# the window manager's own properties (xprop, xwininfo).
#
# Source it from a test script, then:
#   desk_session_start            Xvfb, openbox, trayer, PulseAudio (one each)
#   desk_game_start [ARGS...]     the game, first-run mark in place; sets
#                                 GAME_PID and GAME_WIN (MainWindow's X id);
#                                 DESK_GAME_ENV=(NAME=VALUE ...) adds to the
#                                 game's environment
#   desk_case NAME                names the case that follows, for the log
#   ... drive and check with the helpers below ...
#   desk_game_stop                ends the game (it is also ended at exit)
# Everything started is stopped when the script exits. Waits poll a
# condition until it holds; a condition that never holds fails the test
# after DESK_TIMEOUT seconds (default 30), with a screenshot of the screen
# and the game's output kept in DESK_KEEP (default: the build's folder).
#
# Needs: Xvfb, openbox, trayer, pulseaudio, pactl, xdotool, xprop, xwininfo,
# xdpyinfo, import (ImageMagick). KALVENOR_BIN names the game.

set -eEuo pipefail
# A command that fails unexpectedly ends the test with its line named.
trap 'desk_log "FAILED: \"$BASH_COMMAND\" at line $LINENO of ${BASH_SOURCE[0]##*/}"' ERR

DESK_TIMEOUT=${DESK_TIMEOUT:-30}
DESK_POLL=0.05
# The screen's size in pixels; a script may set its own before sourcing this.
DESK_SCREEN_W=${DESK_SCREEN_W:-1024}
DESK_SCREEN_H=${DESK_SCREEN_H:-768}
DESK_NAME=$(basename "$0" .sh)
DESK_KEEP=${DESK_KEEP:-$PWD/desktop-artifacts}

# The game's texts the tests look for.
DESK_PROGRAM_TITLE='Kalvenor 2.1 - 数字角力游戏'
DESK_TILE_SIZE=50

DESK_WORK=
DESK_PIDS=()
XVFB_PID=
PULSE_PID=
GAME_PID=
GAME_WIN=
DESK_CASE=

desk_log() {
    echo "[$DESK_NAME${DESK_CASE:+ / $DESK_CASE}] $*" >&2
}

desk_case() {
    DESK_CASE=$1
    desk_log "case"
}

desk_fail() {
    trap - ERR
    desk_log "FAILED: $*"
    if [[ -n ${DISPLAY:-} && -n $XVFB_PID ]] && kill -0 "$XVFB_PID" 2>/dev/null; then
        mkdir -p "$DESK_KEEP"
        local shot="$DESK_KEEP/$DESK_NAME${DESK_CASE:+-${DESK_CASE//[^[:alnum:]]/_}}.png"
        import -window root "$shot" 2>/dev/null && desk_log "screen kept in $shot"
    fi
    if [[ -n $DESK_WORK && -s $DESK_WORK/game.out ]]; then
        desk_log "the game printed:"
        sed 's/^/    /' "$DESK_WORK/game.out" >&2
    fi
    exit 1
}

desk_require() {
    local tool
    for tool in Xvfb openbox trayer pulseaudio pactl xdotool xprop xwininfo xdpyinfo import; do
        command -v "$tool" >/dev/null || desk_fail "$tool is not installed (scripts/kalvenor.sh installs it)"
    done
    [[ -n ${KALVENOR_BIN:-} && -x $KALVENOR_BIN ]] || desk_fail "KALVENOR_BIN does not name the game"
}

# desk_wait DESCRIPTION COMMAND...: runs COMMAND until it succeeds.
desk_wait() {
    local what=$1
    shift
    local deadline=$((SECONDS + DESK_TIMEOUT))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || desk_fail "gave up waiting for: $what"
        sleep "$DESK_POLL"
    done
}

# desk_wait_value DESCRIPTION EXPECTED COMMAND...: runs COMMAND until it
# prints EXPECTED; fails with the last value seen.
desk_wait_value() {
    local what=$1 expected=$2
    shift 2
    local deadline=$((SECONDS + DESK_TIMEOUT)) value
    while :; do
        value=$("$@" 2>/dev/null || true)
        [[ $value == "$expected" ]] && return 0
        ((SECONDS < deadline)) || desk_fail "$what: expected '$expected', last saw '$value'"
        sleep "$DESK_POLL"
    done
}

desk_track() {
    DESK_PIDS+=("$1")
}

desk_stop_pid() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null || true
    local deadline=$((SECONDS + 5))
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
        sleep "$DESK_POLL"
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

desk_session_end() {
    local status=$?
    desk_game_stop
    local i
    for ((i = ${#DESK_PIDS[@]} - 1; i >= 0; i--)); do
        desk_stop_pid "${DESK_PIDS[i]}"
    done
    [[ -n $DESK_WORK ]] && rm -rf "$DESK_WORK"
    return "$status"
}

# ---- The session ---------------------------------------------------------------

desk_start_xvfb() {
    # The server picks a free display number itself and writes it to fd 3,
    # so sessions running side by side never race for one.
    Xvfb -displayfd 3 -screen 0 "${DESK_SCREEN_W}x${DESK_SCREEN_H}x24" -noreset -nolisten tcp \
        3>"$DESK_WORK/display" >"$DESK_WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    desk_track "$XVFB_PID"
    local deadline=$((SECONDS + DESK_TIMEOUT))
    until [[ -s $DESK_WORK/display ]] && grep -q '^[0-9]' "$DESK_WORK/display"; do
        kill -0 "$XVFB_PID" 2>/dev/null || desk_fail "Xvfb did not start: $(cat "$DESK_WORK/xvfb.log")"
        ((SECONDS < deadline)) || desk_fail "Xvfb gave no display number"
        sleep "$DESK_POLL"
    done
    export DISPLAY=":$(head -n1 "$DESK_WORK/display")"
    desk_wait "the X server on $DISPLAY" xdpyinfo
}

desk_wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

desk_start_openbox() {
    openbox --sm-disable >"$DESK_WORK/openbox.log" 2>&1 &
    desk_track $!
    desk_wait "openbox to manage the screen" desk_wm_running
}

desk_tray_host_window() {
    xdotool search --classname trayer 2>/dev/null | head -n1
}

desk_start_trayer() {
    trayer --edge top --align right --widthtype request --height 32 \
        --SetDockType true --transparent false >"$DESK_WORK/trayer.log" 2>&1 &
    desk_track $!
    desk_wait "the notification area" desk_tray_host_window
}

desk_start_pulseaudio() {
    export XDG_RUNTIME_DIR="$DESK_WORK/xdg"
    mkdir -p -m700 "$XDG_RUNTIME_DIR"
    pulseaudio --daemonize=no --exit-idle-time=-1 --use-pid-file=no -n \
        --load="module-null-sink sink_name=probe norewinds=1" \
        --load=module-native-protocol-unix >"$DESK_WORK/pulseaudio.log" 2>&1 &
    PULSE_PID=$!
    desk_track "$PULSE_PID"
    desk_wait "the sound server" pactl info
    pactl set-default-sink probe
}

# DESK_NO_TRAY=1 leaves the notification area out (desk_start_trayer adds it
# later).
desk_session_start() {
    desk_require
    DESK_WORK=$(mktemp -d /tmp/kalvenor-desk.XXXXXX)
    trap desk_session_end EXIT
    # A home of its own: nothing of the user's desktop leaks in or out.
    export HOME="$DESK_WORK/home"
    mkdir -p "$HOME"
    export XDG_CONFIG_HOME="$DESK_WORK/config"
    unset QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    desk_start_xvfb
    desk_start_openbox
    [[ ${DESK_NO_TRAY:-0} == 1 ]] || desk_start_trayer
    desk_start_pulseaudio
}

# ---- The game ---------------------------------------------------------------------

# The settings file the game reads on this system: key Brisquel\Kalvenor is
# <XDG_CONFIG_HOME>/Brisquel/Kalvenor.ini, the value name 第一次启动 written
# with its %U escapes. With the mark there, no rules box holds the start.
desk_prepare_first_run_mark() {
    mkdir -p "$XDG_CONFIG_HOME/Brisquel"
    printf '[General]\n%%U7B2C%%U4E00%%U6B21%%U542F%%U52A8=假\n' >"$XDG_CONFIG_HOME/Brisquel/Kalvenor.ini"
}

desk_clear_first_run_mark() {
    rm -f "$XDG_CONFIG_HOME/Brisquel/Kalvenor.ini"
}

# The game's visible top-level windows, as the window manager lists them.
desk_game_windows() {
    [[ -n $GAME_PID ]] || return 1
    xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null
}

# The same into DESK_GAME_WINDOWS, for a wait: the search can fail while the
# game's windows change (seen once just after a popup menu closed), and is
# then tried again.
desk_list_game_windows() {
    DESK_GAME_WINDOWS=$(desk_game_windows)
}

desk_title() {
    xprop -id "$1" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p'
}

desk_has_title() {
    [[ $(desk_title "$1") == "$2" ]]
}

# The first visible window of the game whose title is $1.
desk_window_titled() {
    local w
    for w in $(desk_game_windows); do
        if desk_has_title "$w" "$1"; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

desk_frame_extents() {
    xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS = //p' | tr -d ' '
}

desk_is_framed() {
    [[ -n $(desk_frame_extents "$1") ]]
}

desk_main_window_ready() {
    local w
    w=$(desk_window_titled "$DESK_PROGRAM_TITLE") || return 1
    desk_is_framed "$w" || return 1
    GAME_WIN=$w
}

desk_game_running() {
    [[ -n $GAME_PID ]] && kill -0 "$GAME_PID" 2>/dev/null
}

desk_game_start() {
    [[ ${DESK_NO_MARK:-0} == 1 ]] || desk_prepare_first_run_mark
    env ${DESK_GAME_ENV[@]+"${DESK_GAME_ENV[@]}"} "$KALVENOR_BIN" "$@" >"$DESK_WORK/game.out" 2>&1 &
    GAME_PID=$!
    GAME_WIN=
    [[ ${DESK_NO_MARK:-0} == 1 ]] && return 0
    desk_wait "MainWindow titled with the program title and framed" desk_main_window_ready
    desk_wait "MainWindow to have the focus" desk_has_focus "$GAME_WIN"
}

desk_game_stop() {
    [[ -n $GAME_PID ]] || return 0
    desk_stop_pid "$GAME_PID"
    GAME_PID=
    GAME_WIN=
}

desk_game_exited() {
    ! kill -0 "$GAME_PID" 2>/dev/null
}

desk_game_output() {
    cat "$DESK_WORK/game.out"
}

# ---- Geometry ------------------------------------------------------------------------

# "X Y W H" of a window's client area, in screen pixels.
desk_client_rect() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ {x = $4}
        /Absolute upper-left Y:/ {y = $4}
        /^ *Width:/ {w = $2}
        /^ *Height:/ {h = $2}
        END {if (w == "") exit 1; print x, y, w, h}'
}

# "X Y W H" of a window with its frame, from _NET_FRAME_EXTENTS.
desk_outer_rect() {
    local x y w h left right top bottom
    read -r x y w h < <(desk_client_rect "$1") || return 1
    IFS=, read -r left right top bottom < <(desk_frame_extents "$1") || return 1
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# The screen point at the centre of tile N in its home cell.
desk_tile_point() {
    local n=$1 x y w h
    read -r x y w h < <(desk_client_rect "$GAME_WIN")
    echo "$((x + ((n - 1) % 10) * DESK_TILE_SIZE + DESK_TILE_SIZE / 2)) $((y + ((n - 1) / 10) * DESK_TILE_SIZE + DESK_TILE_SIZE / 2))"
}

# ---- Input -----------------------------------------------------------------------------

desk_pointer_at() {
    [[ $(xdotool getmouselocation 2>/dev/null) == "x:$1 y:$2 "* ]]
}

# (mousemove --sync waits for a motion, and there is none when the pointer
# stands there already.)
desk_move_to() {
    xdotool mousemove "$1" "$2"
    desk_wait "the pointer at $1,$2" desk_pointer_at "$1" "$2"
}

desk_move_to_tile() {
    local x y
    read -r x y < <(desk_tile_point "$1")
    desk_move_to "$x" "$y"
}

desk_click_tile() {
    desk_move_to_tile "$1"
    xdotool click "${2:-1}"
}

desk_active_window() {
    xprop -root -notype _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'
}

desk_focus_window() {
    xdotool getwindowfocus 2>/dev/null
}

# Whether X window $1 (decimal, as xdotool gives it) is the active window.
desk_has_focus() {
    [[ $(($(desk_active_window))) == "$1" ]]
}

# ---- The screen -------------------------------------------------------------------------

# "R,G,B" of the screen pixel at X Y.
desk_pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p'
}

desk_screenshot() {
    mkdir -p "$DESK_KEEP"
    import -window root "$DESK_KEEP/$1.png"
}

desk_wm_state() {
    xprop -id "$1" -notype _NET_WM_STATE 2>/dev/null | sed -n 's/^_NET_WM_STATE = //p'
}

desk_allowed_actions() {
    xprop -id "$1" -notype _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed -n 's/^_NET_WM_ALLOWED_ACTIONS = //p'
}

desk_is_viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

desk_is_unmapped() {
    ! desk_is_viewable "$1"
}

# ---- The game's other windows -------------------------------------------------------------

desk_window_type() {
    xprop -id "$1" -notype _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/^_NET_WM_WINDOW_TYPE = //p'
}

# The first visible window of the game whose type list holds
# _NET_WM_WINDOW_TYPE_$1 (UTILITY: the control window; DIALOG: a message box;
# both are also of the TOOLBAR kind first, for window managers that draw a
# close box only for that kind).
desk_window_of_type() {
    local w
    for w in $(desk_game_windows); do
        if [[ ", $(desk_window_type "$w")," == *", _NET_WM_WINDOW_TYPE_$1,"* ]]; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

desk_window_of_type_exact() {
    local w
    for w in $(desk_game_windows); do
        if [[ $(desk_window_type "$w") == "$1"* ]]; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

desk_control_window() {
    desk_window_of_type UTILITY
}

desk_message_box() {
    desk_window_of_type DIALOG
}

# A visible window of the game that is not in the list $1.
desk_new_window() {
    local w
    for w in $(desk_game_windows); do
        grep -qx "$w" <<<"$1" || {
            echo "$w"
            return 0
        }
    done
    return 1
}

# The notification-area icon's X window (Qt marks it as an override type).
desk_tray_icon() {
    desk_window_of_type_exact _KDE_NET_WM_WINDOW_TYPE_OVERRIDE
}

desk_click_tray() {
    local icon x y w h
    icon=$(desk_tray_icon) || desk_fail "no notification-area icon"
    read -r x y w h < <(desk_client_rect "$icon")
    desk_move_to "$((x + w / 2))" "$((y + h / 2))"
    xdotool click "$@"
}

# desk_menu WHERE KEY...: opens the popup with a right click on tile WHERE
# (not the selected one) or, with WHERE "tray", on the notification-area
# icon; then picks an item with the keys given, e.g. Down Return for 新游戏.
# The disabled 终止清算 and the separators are skipped by Down.
desk_menu() {
    local where=$1
    shift
    desk_wait "the game's windows listed" desk_list_game_windows
    local before=$DESK_GAME_WINDOWS
    if [[ $where == tray ]]; then
        desk_click_tray 3
    else
        desk_click_tile "$where" 3
    fi
    desk_wait "the popup menu" desk_new_window "$before"
    xdotool key --delay 30 "$@"
}

# Picks built-in solution N from 成功走法 and waits for its control window.
desk_start_solution() {
    local keys=(Up Up Up Up Up Right)
    local i
    for ((i = 1; i < $1; i++)); do keys+=(Down); done
    desk_menu 45 "${keys[@]}" Return
    desk_wait "the demonstration's control window" desk_control_window
}

# The screen point of button N (0 stop, 1 pause/continue, 2 exit) of the
# control window $1.
desk_control_button_point() {
    local x y w h
    read -r x y w h < <(desk_client_rect "$1")
    local lefts=(8 112 216) widths=(96 96 112)
    echo "$((x + lefts[$2] + widths[$2] / 2)) $((y + 8 + 12))"
}

desk_click_control_button() {
    local x y
    read -r x y < <(desk_control_button_point "$1" "$2")
    desk_move_to "$x" "$y"
    xdotool click 1
}

# Whether MainWindow's title shows a clearing's equation, "a + b = c".
desk_title_is_equation() {
    [[ $(desk_title "$GAME_WIN") =~ ^[0-9]+\ \+\ [0-9]+\ =\ [0-9]+ ]]
}

desk_has_state() {
    [[ $(desk_wm_state "$1") == *"$2"* ]]
}

desk_lacks_state() {
    ! desk_has_state "$1" "$2"
}

# The popup's keys for its items, counted from the bottom: 终止清算 above
# them is enabled only while a game runs.
DESK_MENU_KEEP_ON_TOP=(Up Up Up Up Up Up Return)
DESK_MENU_RELEASE_PAGE=(Up Up Up Up Up Up Up Up Return)
DESK_MENU_HINT=(Up Up Return)
DESK_MENU_AUTO_COMPLETE=(Up Return)

# desk_spy_start NAME WINDOW PROPERTY: records every change of PROPERTY on
# WINDOW into the log NAME (read with desk_spy_log NAME), from now on.
desk_spy_start() {
    xprop -spy -id "$2" "$3" >"$DESK_WORK/spy-$1" 2>/dev/null &
    desk_track $!
    desk_wait "the spy on $3" test -s "$DESK_WORK/spy-$1"
}

desk_spy_log() {
    cat "$DESK_WORK/spy-$1"
}

desk_spy_saw() {
    grep -q -- "$2" "$DESK_WORK/spy-$1"
}

desk_is_iconic() {
    xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'
}

desk_is_normal() {
    desk_is_viewable "$1" && xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal'
}

# MainWindow whatever its title: the game's one window of the plain kind.
desk_main_window() {
    desk_window_of_type_exact _NET_WM_WINDOW_TYPE_NORMAL
}

# Whether window $1 has an empty _NET_WM_NAME (set, and empty).
desk_title_is_empty() {
    [[ $(xprop -id "$1" -notype _NET_WM_NAME 2>/dev/null | sed 's/[[:space:]]*$//') == '_NET_WM_NAME =' ]]
}

# The window manager's allowed actions of window $1 hold _NET_WM_ACTION_$2.
desk_allows() {
    [[ ", $(desk_allowed_actions "$1")," == *", _NET_WM_ACTION_$2,"* ]]
}

# Field N (0 flags, 1 functions, 2 decorations) of window $1's Motif hints,
# as a number.
desk_motif_field() {
    local fields
    fields=$(xprop -id "$1" -notype _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/^_MOTIF_WM_HINTS = //p' | tr -d ' ')
    [[ -n $fields ]] || return 1
    IFS=, read -r -a fields <<<"$fields"
    echo "$((fields[$2]))"
}

# Whether the title bar of window $1 shows nothing between its icon and its
# right-most box: one colour along the bar's middle row, leaving 30 pixels at
# either end (the window's icon, the close box). A minimise or maximise box,
# or a title, breaks the row.
desk_title_bar_bare() {
    local x y w h left right top bottom
    read -r x y w h < <(desk_outer_rect "$1") || return 1
    IFS=, read -r left right top bottom < <(desk_frame_extents "$1") || return 1
    local colours
    colours=$(import -window root -crop "$((w - 60))x1+$((x + 30))+$((y + top / 2))" +repage -depth 8 \
        -format '%k' info:- 2>/dev/null) || return 1
    [[ $colours == 1 ]]
}

# ---- Other programs' windows ----------------------------------------------------------------

# The window manager's stacking order of the managed windows, bottom first,
# as decimal ids.
desk_stacking() {
    local id
    for id in $(xprop -root -notype _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/^.*# //p' | tr -d ','); do
        echo "$((id))"
    done
}

# Whether window $1 stands above window $2 in the window manager's stacking.
desk_stacked_above() {
    local order
    order=$(desk_stacking)
    local upper lower
    upper=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
    lower=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
    [[ -n $upper && -n $lower ]] && ((upper > lower))
}

# desk_other_window NAME GEOMETRY: another program's window (an xmessage
# named NAME at GEOMETRY, as X geometries are written), managed and framed;
# sets OTHER_WIN to its id.
desk_other_window() {
    xmessage -name "$1" -geometry "$2" "$1" >/dev/null 2>&1 &
    desk_track $!
    desk_wait "the window $1" desk_find_other_window "$1"
    desk_wait "the window $1 framed" desk_is_framed "$OTHER_WIN"
}

# A panel of HEIGHT pixels along the screen's bottom edge (another program's
# window reserving that strip); waits until the window manager's work area
# leaves it out.
desk_bottom_panel() {
    local height=$1
    desk_other_window kalvenor-panel "${DESK_SCREEN_W}x${height}+0+$((DESK_SCREEN_H - height))"
    xprop -id "$OTHER_WIN" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0, 0, 0, $height"
    desk_wait_value "the work area without the panel" "0, 0, $DESK_SCREEN_W, $((DESK_SCREEN_H - height))" desk_work_area
}

# "LEFT, TOP, WIDTH, HEIGHT" of the window manager's work area.
desk_work_area() {
    xprop -root -notype _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA = //p' | cut -d, -f1-4
}

desk_find_other_window() {
    OTHER_WIN=$(xdotool search --onlyvisible --classname "$1" 2>/dev/null | head -n1)
    [[ -n $OTHER_WIN ]]
}
