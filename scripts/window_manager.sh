# Sourced after tests/app/harness.sh and scripts/xvfb.sh by the tests that
# need a window manager on their private display, once the harness's probe
# runs on it (start_probe):
#
#   start_window_manager NAME [LOG]   starts NAME (openbox, icewm, fluxbox,
#                                     xfwm4, mutter, kwin_x11) on $DISPLAY and
#                                     sets wm_pid;
#                                     returns 0 once it acts on requests,
#                                     non-zero if it ends or does not within
#                                     $WM_TIMEOUT seconds ($TEST_WAIT, 60).
#   stop_window_manager               ends it and removes its files.
#   keep_window_manager_settings NAME DIR
#                                     starts NAME once on a display of its
#                                     own and keeps in DIR the settings that
#                                     start leaves in its home; each later
#                                     start_window_manager NAME starts with
#                                     a home holding them (see below).
#
# $WM_SHADER_CACHE, where set, is a folder kept from one start to the next
# for what the software renderer compiles for a compositing one (mutter).
#
# Each runs with a home of its own, made here, so that it reads no settings of
# the person running the tests and writes none; its own panels and toolbars are
# off, so that the free area of a monitor is what the test's docks leave.
# xfwm4 reads its settings through xfconfd, which a session bus starts when
# asked: it gets a bus of its own here, started with the same home (so that
# xfconfd, the bus's child, reads and writes only there), ended with it.
#
# xfwm4 finds no settings in a new home, so it writes each of its defaults
# (its shortcuts and some 80 others) into xfconfd, one at a time; the writes
# come back to it as changes, on which it reloads its theme and grabs each of
# its shortcuts again (15 times a start, some 13000 requests each waited for:
# most of what its start costs). A home that holds what such a start leaves,
# the same defaults, is what a person has at every later login: it reads them
# and writes nothing. A test that starts it many times makes that home once.
#
# A window manager announces itself (_NET_SUPPORTING_WM_CHECK) at the start of
# its own start-up. Requests that reach it before it is done may wait in its
# queue until some other event arrives, so a window mapped then can stay
# unmapped. Ready here means it has framed a window of ours: a probe window
# whose mapping it must grant, with a root property touched on every try,
# which is a new event for it each time.

start_window_manager() {
  local name=$1 log=${2:-/dev/null} command=() probe_pid probe i own_bus= wm_env=()
  wm_name=$name
  wm_home=$(mktemp -d)
  if [ -n "${_wm_settings[$name]:-}" ]; then
    cp -a "${_wm_settings[$name]}/." "$wm_home/" || return 1
  fi
  case $name in
    openbox)
      command=(openbox --sm-disable) ;;
    icewm)
      mkdir -p "$wm_home/.icewm"
      printf '%s\n' ShowTaskBar=0 >"$wm_home/.icewm/preferences"
      command=(icewm) ;;
    fluxbox)
      mkdir -p "$wm_home/.fluxbox"
      # No wallpaper either: setting one that cannot be drawn opens a message window.
      printf '%s\n' 'background: none' >"$wm_home/.fluxbox/overlay"
      # Remote actions on, so that it can be told to end (see stop_window_manager).
      printf '%s\n' 'session.screen0.toolbar.visible: false' 'session.screen0.slit.autoHide: true' \
        'session.screen0.allowRemoteActions: true' \
        "session.styleOverlay: $wm_home/.fluxbox/overlay" >"$wm_home/.fluxbox/init"
      command=(fluxbox -rc "$wm_home/.fluxbox/init") ;;
    xfwm4)
      own_bus=1
      command=(xfwm4 --compositor=off --sm-client-disable) ;;
    mutter)
      # GNOME's, on a bus and runtime folder of its own
      own_bus=1
      mkdir -m 700 "$wm_home/runtime"
      wm_env=(XDG_RUNTIME_DIR="$wm_home/runtime")
      # It draws through Mesa's software renderer, which compiles its shaders
      # at each start unless they are in a cache that outlives the home, and
      # draws in threads of its own, one a processor, unless told to draw in
      # its own thread: a fifth less work, with several at once on a few
      # processors.
      [ -z "${WM_SHADER_CACHE:-}" ] || wm_env+=(MESA_SHADER_CACHE_DIR="$WM_SHADER_CACHE")
      wm_env+=(LP_NUM_THREADS=0)
      command=(mutter --x11 --replace --sm-disable) ;;
    kwin_x11)
      # KDE's, on a bus of its own, without compositing (Xvfb has no GL).
      own_bus=1
      wm_env=(KWIN_COMPOSE=N QT_QPA_PLATFORM=xcb)
      command=(kwin_x11 --replace) ;;
    *)
      echo "start_window_manager: no such window manager here: $name" >&2
      return 2 ;;
  esac
  command -v "${command[0]}" >/dev/null || {
    echo "start_window_manager: $name is missing (scripts/setup.sh installs it)" >&2
    return 2
  }
  : >"$log"
  if [ -n "$own_bus" ]; then
    command -v dbus-daemon >/dev/null || {
      echo "start_window_manager: dbus-daemon is missing (scripts/setup.sh installs it)" >&2
      return 2
    }
    # Its caches and GTK's settings stay in its home too, and it asks no
    # accessibility bus for one.
    wm_env+=(XDG_CACHE_HOME="$wm_home/.cache" XDG_DATA_HOME="$wm_home/.local/share"
      GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1)
    env HOME="$wm_home" XDG_CONFIG_HOME="$wm_home/.config" "${wm_env[@]}" \
      dbus-daemon --session --nofork --nopidfile --print-address=1 >"$wm_home/bus" 2>>"$log" &
    wm_bus_pid=$!
    TEST_WAIT=${WM_TIMEOUT:-$TEST_WAIT} poll _wm_bus_up || return 1
    running "$wm_bus_pid" || return 1
    read -r wm_bus <"$wm_home/bus"
    wm_env+=(DBUS_SESSION_BUS_ADDRESS="$wm_bus")
  fi
  env HOME="$wm_home" XDG_CONFIG_HOME="$wm_home/.config" "${wm_env[@]}" "${command[@]}" >>"$log" 2>&1 &
  wm_pid=$!

  # Until it has taken over the root window, a mapped window is not its to frame.
  TEST_WAIT=${WM_TIMEOUT:-$TEST_WAIT} poll _wm_announced && running "$wm_pid" || return 1
  xmessage -name fraction-wm-probe -title fraction-wm-probe -geometry 40x20+0+0 probe 2>/dev/null &
  local probe_pid=$! ready=1
  probe=
  TEST_WAIT=${WM_TIMEOUT:-$TEST_WAIT} poll _wm_frames_probe && running "$wm_pid" && ready=0
  kill "$probe_pid" 2>/dev/null
  wait "$probe_pid" 2>/dev/null
  ask delete root _FRACTION_WM_WAKE
  # The window manager has let go of it (and of its frame) once the X server
  # has no such window and it no longer lists it.
  [ $ready -eq 0 ] && TEST_WAIT=${WM_TIMEOUT:-$TEST_WAIT} poll _wm_let_go_of_probe
}
_wm_bus_up() { [ -s "$wm_home/bus" ] || ! running "$wm_bus_pid"; }
# Whether it has taken over the root window, or has ended.
_wm_announced() { ! running "$wm_pid" || { ask prop root _NET_SUPPORTING_WM_CHECK && [ "$answer" != - ]; }; }
# Whether it manages the probe window, or has ended. If not, a root property
# is touched, which is a new event for it.
_wm_frames_probe() {
  running "$wm_pid" || return 0
  [ -n "$probe" ] || { ask find anyname '^fraction-wm-probe$' && probe=${answer%% *}; }
  # WM_STATE is set by the window manager alone, when it manages a window
  # (1: the normal state).
  [ -n "$probe" ] && ask prop "$probe" WM_STATE && [ "${answer%% *}" = 1 ] && return 0
  _wm_wakes=$((${_wm_wakes:-0} + 1))
  ask set root _FRACTION_WM_WAKE "$_wm_wakes"
  return 1
}
_wm_let_go_of_probe() {
  ask client "$probe" && [ "$answer" = - ] && ask prop root _NET_CLIENT_LIST && [[ " $answer " != *" $probe "* ]]
}
_wm_gone() { ! running "$1"; }

declare -gA _wm_settings=()
keep_window_manager_settings() {
  local name=$1 dir=$2
  case $name in
    xfwm4) ;;
    *) return 0 ;;
  esac
  # (in a subshell: a display, probe and clean-up of its own)
  (
    new_scope
    start_xvfb
    # shellcheck disable=SC2154 # set by start_xvfb
    keep "$xvfb_pid"
    start_probe
    at_exit stop_window_manager
    start_window_manager "$name" || exit 1
    # shellcheck disable=SC2030 # read by the stop at this subshell's end
    _wm_keep=$dir
  ) || return 1
  [ -s "$dir/.config/xfce4/xfconf/xfce-perchannel-xml/xfwm4.xml" ] || return 1
  _wm_settings[$name]=$dir
}

stop_window_manager() {
  if [ -n "${wm_pid:-}" ]; then
    # Fluxbox 1.3.5 calls Xlib from its SIGTERM handler: a signal that comes
    # while it is inside Xlib (as it is, on and off, once it has managed a
    # window) deadlocks it on Xlib's own lock. Its Exit command ends it from
    # its event loop.
    if [ "$wm_name" = fluxbox ] && fluxbox-remote Exit >/dev/null 2>&1; then
      TEST_WAIT=5 poll _wm_gone "$wm_pid"
    fi
    # Some leave only once their display has gone, or not on a plain request.
    _end_pid "$wm_pid"
    wm_pid= wm_name=
  fi
  # Its bus, once what the bus started for it has ended: xfconfd writes
  # the settings it holds into the home as it ends.
  if [ -n "${wm_bus_pid:-}" ]; then
    local settings
    settings=$(dbus-send --bus="$wm_bus" --print-reply=literal --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.GetConnectionUnixProcessID string:org.xfce.Xfconf 2>/dev/null | awk '{ print $NF }')
    if [ -n "$settings" ]; then
      kill "$settings" 2>/dev/null
      # Not a child of ours: gone, or ended and waiting to be reaped.
      TEST_WAIT=10 poll _wm_gone "$settings"
    fi
    kill "$wm_bus_pid" 2>/dev/null
    wait "$wm_bus_pid" 2>/dev/null
    wm_bus_pid= wm_bus=
  fi
  # What it leaves in its home, for keep_window_manager_settings.
  # shellcheck disable=SC2031 # set in that function's subshell, which calls this
  [ -z "${_wm_keep:-}" ] || [ -z "${wm_home:-}" ] || cp -a "$wm_home/.config" "$_wm_keep/"
  [ -n "${wm_home:-}" ] && rm -rf "$wm_home"
  wm_home=
}
