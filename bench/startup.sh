#!/usr/bin/env bash
# Start-up comparison, side by side in one run: orv, a bare Qt window showing
# the same rows (the toolkit's floor, orv-bench-barelist) and XQF (Debian's
# xqf, when installed), each with the same N loopback servers already known
# and no refresh at start. For each: the time from the spawn to the first
# frame whose list area shows drawn rows, watched through X under Xvfb the
# same way for all three (orv-bench-startwatch), and the resident memory 2 s
# after that. Runs inside a loopback-only network namespace, like the tests.
#
#   bench/startup.sh [BUILD_DIR] [COUNTS] [ROUNDS] [SESSIONS]
#   defaults: build "1000 10000" 20 "desktop nobus"
#
# A round starts each program once, in an order that changes from round to
# round (every order in turn), after a warm-up round whose figures are
# dropped (the first start reads the programs and libraries from the disk).
# The comparison is the median of the per-round ratios (orv/bare, orv/XQF)
# with its 95 % interval and a sign test: a start varies by +-10 ms from run
# to run, and more on a loaded machine, so a figure without its interval
# tells nothing.
#
# SESSIONS: "desktop" runs the three with a session bus of their own running,
# as every desktop session has one (the toolkit's accessibility bridge
# connects to it at the first window); "nobus" with none running and no
# address given, where the toolkit looks for the bus's launcher (a fork of the
# program) and gives up.
#
# Goal, in a desktop session: orv's memory with 10 000 servers within the bare
# window's plus 20 MiB.
set -uo pipefail
build="$(cd "${1:-build}" && pwd)"
counts="${2:-1000 10000}"
runs="${3:-20}"
sessions="${4:-desktop nobus}"

. "$(dirname "$0")/loopback-namespace.sh"
in_loopback_namespace "$0" "$build" "$counts" "$runs" "$sessions"
. "$(dirname "$0")/ratio-stats.sh"

watch="$build/bench/orv-bench-startwatch"
listhome="$build/bench/orv-bench-listhome"
bare="$build/bench/orv-bench-barelist"
orv="$build/orv"
xqf="${XQF:-/usr/games/xqf}"
for f in "$watch" "$listhome" "$bare" "$orv"; do
  [ -x "$f" ] || { echo "startup: missing $f" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "startup: Xvfb is not installed" >&2; exit 1; }
have_xqf=1
[ -x "$xqf" ] || { have_xqf=0; echo "startup: XQF is not installed ($xqf); comparing orv with the bare window only"; }

width=1100
height=800
work="$(mktemp -d)"
xvfb_pid=
bus_pid=

# A session bus at the address a desktop session gives it, in the runtime
# folder (a local socket: no network traffic).
start_session_bus() {
  command -v dbus-daemon >/dev/null || { echo "startup: dbus-daemon is not installed" >&2; return 1; }
  dbus-daemon --session --fork --address="unix:path=$XDG_RUNTIME_DIR/bus" --print-pid=3 3>"$work/bus.pid" ||
    { echo "startup: the session bus did not start" >&2; return 1; }
  bus_pid=$(head -n 1 "$work/bus.pid")
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
}
# Only a bus of ours is stopped (its socket is in the scratch runtime folder).
stop_session_bus() {
  [ -n "$bus_pid" ] || return 0
  kill "$bus_pid" 2>/dev/null
  bus_pid=
  rm -f "$XDG_RUNTIME_DIR/bus"
  unset DBUS_SESSION_BUS_ADDRESS
}

cleanup() {
  stop_session_bus
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own; Xvfb names its number once it listens. It is kept
# as it is between the programs, as a desktop's display is (by default Xvfb
# starts afresh whenever its last client leaves, that is after every program,
# and a watcher that connects just then is never answered).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "startup: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# Every program runs with a scratch home: no user file is read or written.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS

# XQF's data: the same servers as favourites, with the names its cache keeps.
make_xqf_home() {
  local dir="$1" n="$2"
  mkdir -p "$dir/.config/xqf" "$dir/.local/share/xqf"
  "$listhome" --xqf "$dir/.config/xqf" "$n" "$width" "$height" && gzip -f "$dir/.config/xqf/srvinfo"
}

# Each program's server list in its window (x,y,w,h; every window at 0,0 in
# the same size): below the column headings, over the server names, the same
# height for all. The rows are drawn once 18 text lines show there.
area_orv="100,155,260,440"
area_bare="4,25,260,440"
area_xqf="150,155,150,440"
rows=18

median() { sort -n | awk '{v[NR]=$1} END {if (NR == 0) print -1; else print v[int((NR + 1) / 2)]}'; }
best() { sort -n | head -n 1; }
# A program's figures from its runs (the runs without one left out), and its memory in MiB.
field() { sed -n "s/.*\"$2\":\\(-\\?[0-9]*\\).*/\\1/p" "$work/$1.txt" | awk '$1 >= 0'; }
# The same, one line a round (-1 for a run without it), for the per-round ratios.
by_round() { sed -n "s/.*\"$2\":\\(-\\?[0-9]*\\).*/\\1/p; t; s/.*/-1/p" "$work/$1.txt"; }
mib() { field "$1" rssKiB | median | awk '{printf "%.1f", $1 / 1024}'; }

# One start of a program, its JSON line added to its file ('{}' when the watcher failed).
start() {
  local p="$1" n="$2"
  case "$p" in
    orv) ORV_HOME="$orv_home" "$watch" --area "$area_orv" --rows "$rows" -- "$orv" ;;
    bare) "$watch" --area "$area_bare" --rows "$rows" -- "$bare" "$n" "$width" "$height" ;;
    # XQF's complaints (no GeoIP data and the like) go to a log.
    xqf) HOME="$xqf_home" XDG_CONFIG_HOME="$xqf_home/.config" "$watch" --area "$area_xqf" --rows "$rows" -- "$xqf" \
           2>> "$work/xqf.log" ;;
  esac > "$work/one.txt" || true
  if [ -s "$work/one.txt" ]; then cat "$work/one.txt" >> "$work/$p.txt"; else echo '{}' >> "$work/$p.txt"; fi
}

# The orders a round takes, in turn: every order of the programs.
if [ "$have_xqf" = 1 ]; then
  orders=("orv bare xqf" "bare xqf orv" "xqf orv bare" "orv xqf bare" "xqf bare orv" "bare orv xqf")
else
  orders=("orv bare" "bare orv")
fi

compare() {
  printf '%-7s %-6s | %-8s %-8s %-8s | %-8s %-8s %-8s | %-8s %-8s %-8s | %-9s\n' \
    servers rounds orv_ms orv_med orv_MiB bare_ms bare_med bare_MiB xqf_ms xqf_med xqf_MiB "MiB-bare"
  for n in $counts; do
    orv_home="$work/orv-$n"
    xqf_home="$work/xqf-$n"
    mkdir -p "$orv_home"
    "$listhome" "$orv_home" "$n" "$width" "$height" || { echo "startup: cannot write orv's data folder" >&2; exit 1; }
    [ "$have_xqf" = 1 ] && make_xqf_home "$xqf_home" "$n"
    : > "$work/orv.txt"; : > "$work/bare.txt"; : > "$work/xqf.txt"
    # The warm-up round: its figures go.
    for p in ${orders[0]}; do start "$p" "$n"; done
    : > "$work/orv.txt"; : > "$work/bare.txt"; : > "$work/xqf.txt"
    for r in $(seq "$runs"); do
      for p in ${orders[$(( (r - 1) % ${#orders[@]} ))]}; do start "$p" "$n"; done
    done
    orv_best=$(field orv rowsMs | best); orv_med=$(field orv rowsMs | median)
    bare_best=$(field bare rowsMs | best); bare_med=$(field bare rowsMs | median)
    if [ "$have_xqf" = 1 ]; then
      xqf_best=$(field xqf rowsMs | best); xqf_med=$(field xqf rowsMs | median); xqf_mib=$(mib xqf)
    else
      xqf_best=-; xqf_med=-; xqf_mib=-
    fi
    orv_mib=$(mib orv); bare_mib=$(mib bare)
    extra=$(awk -v a="$orv_mib" -v b="$bare_mib" 'BEGIN{printf "%.1f", a - b}')
    printf '%-7s %-6s | %-8s %-8s %-8s | %-8s %-8s %-8s | %-8s %-8s %-8s | %-9s\n' \
      "$n" "$runs" "${orv_best:--}" "${orv_med:--}" "$orv_mib" "${bare_best:--}" "${bare_med:--}" "$bare_mib" \
      "${xqf_best:--}" "${xqf_med:--}" "$xqf_mib" "$extra"
    echo "        orv/bare, rows:        $(paste -d ' ' <(by_round orv rowsMs) <(by_round bare rowsMs) | ratio_stats orv)"
    # The main thread's processor time up to the rows moves much less from run
    # to run than the wall-clock time: a steadier view of the same comparison.
    echo "        orv/bare, main thread: $(paste -d ' ' <(by_round orv mainCpuMs) <(by_round bare mainCpuMs) |
      ratio_stats orv)"
    if [ "$have_xqf" = 1 ]; then
      echo "        orv/XQF, rows:         $(paste -d ' ' <(by_round orv rowsMs) <(by_round xqf rowsMs) | ratio_stats orv)"
      echo "        orv/XQF, main thread:  $(paste -d ' ' <(by_round orv mainCpuMs) <(by_round xqf mainCpuMs) |
        ratio_stats orv)"
    fi
    # A run without a figure: no rows in time, or a watcher that gave up.
    for p in orv bare xqf; do
      [ "$p" = xqf ] && [ "$have_xqf" != 1 ] && continue
      failed=$((runs - $(field "$p" rowsMs | wc -l)))
      [ "$failed" -gt 0 ] && echo "  ($p: $failed of $runs runs showed no rows in time)"
    done
  done
}

load_average before
for session in $sessions; do
  case "$session" in
    desktop)
      echo "In a desktop session (a session bus running):"
      start_session_bus || exit 1 ;;
    nobus)
      echo "With no session bus (none running, no address given):" ;;
    *) echo "startup: unknown session '$session' (desktop or nobus)" >&2; exit 1 ;;
  esac
  compare
  stop_session_bus
done
load_average after
echo "ms: spawn to the first frame with drawn rows (best, median); MiB: resident memory 2 s later (median);"
echo "MiB-bare: orv's memory above the bare window's; ratios: the median of the per-round ratios, the rows' time"
echo "or the main thread's processor time until them, with a warm-up round first and the order changing each round."
echo "Goal, in a desktop session: MiB-bare <= 20."
