#!/usr/bin/env bash
# A full refresh in the window, orv beside XQF (Debian's xqf), over the same
# loopback farm of N servers that orv-bench-responder answers, each answer
# held back a fixed delay. Both start in a scratch home with the N servers
# already known (orv: its server list file; XQF: its favourites) and no
# refresh at start; the watcher (orv-bench-startwatch --key) waits for their
# drawn rows, presses the program's own key for refreshing every server, and
# waits until the loopback traffic has been quiet for a while; the refresh
# ends with the burst of drawing in the list that shows the last answer.
# Both ask every server the same: its info, its rules and its players. XQF
# runs quakestat with -R -P -retry 3 (20 at once, with quakestat's own
# pacing, -sendinterval, at its default; bench/pingpass_vs_quakestat.sh
# shows what that pacing costs a server); orv gets its players request on
# (dontGetPlayers=0; a new user's orv asks info and rules only), with its 20
# sockets. Retries come only after a time-out, which loopback servers that
# all answer do not give. The datagrams column shows what each sent (quakestat
# has left out a few players requests), and the processor time per datagram
# evens that out. The processor time is each program's own, with its helpers'
# (XQF's quakestat) apart: quakestat spins between its paced sends, so its
# time follows how long it runs, not what it sends, and in a sum it would
# swamp XQF's own. The ratios of processor time compare the programs' own
# shares; one more line gives them with the helpers counted. Rounds of one
# refresh each, the first of the two programs changing from round to round;
# the summary is the median of the per-round ratio orv/XQF with its 95 %
# interval (order statistics) and a sign test, for the time, the processor
# time and the processor time per datagram. In the same rounds, in turns with
# the two, orv's pass without its window: orv-probe ping-pass --players over
# the same servers with the same sockets (the same requests, so the same
# datagrams), timed as a whole process from spawn to exit; set beside orv's
# refresh it tells what the window adds. Runs inside a loopback-only network
# namespace, like the tests.
#
#   bench/refresh.sh [BUILD_DIR] [SERVERS] [ROUNDS]
#   defaults: build 1000 15
set -uo pipefail
build="$(cd "${1:-build}" && pwd)"
servers="${2:-1000}"
rounds="${3:-15}"

. "$(dirname "$0")/loopback-namespace.sh"
in_loopback_namespace "$0" "$build" "$servers" "$rounds"
. "$(dirname "$0")/ratio-stats.sh"

watch="$build/bench/orv-bench-startwatch"
listhome="$build/bench/orv-bench-listhome"
responder="$build/bench/orv-bench-responder"
orv="$build/orv"
probe="$build/orv-probe"
xqf="${XQF:-/usr/games/xqf}"
for f in "$watch" "$listhome" "$responder" "$orv" "$probe" "$xqf"; do
  [ -x "$f" ] || { echo "refresh: missing $f (XQF: scripts/install-deps installs it)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "refresh: Xvfb is not installed" >&2; exit 1; }
command -v dbus-daemon >/dev/null || { echo "refresh: dbus-daemon is not installed" >&2; exit 1; }
command -v jq >/dev/null || { echo "refresh: jq is not installed" >&2; exit 1; }

delay_ms=20
quiet_ms=1500
width=1100
height=800
# orv: Ping > Ping all servers; XQF: Server > Refresh (every server of the list shown).
orv_key="alt+p"
xqf_key="ctrl+r"
work="$(mktemp -d)"
xvfb_pid=
bus_pid=
responder_pid=
cleanup() {
  [ -n "$responder_pid" ] && kill "$responder_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The servers of orv-bench-listhome's lists: 127.1.0.0 and up, port 27015.
"$responder" --base 127.1.0.0 --count "$servers" --port 27015 --delay-ms "$delay_ms" --lifetime-s 3600 \
  > "$work/responder.log" 2>&1 &
responder_pid=$!
for _ in $(seq 100); do grep -q ready "$work/responder.log" 2>/dev/null && break; sleep 0.05; done
grep -q ready "$work/responder.log" ||
  { echo "refresh: the responder did not start" >&2; cat "$work/responder.log" >&2; exit 1; }

# A display of our own, kept between the programs (see bench/startup.sh).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "refresh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# A scratch home, and a session bus in its runtime folder as a desktop has.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
dbus-daemon --session --fork --address="unix:path=$XDG_RUNTIME_DIR/bus" --print-pid=3 3>"$work/bus.pid" ||
  { echo "refresh: the session bus did not start" >&2; exit 1; }
bus_pid=$(head -n 1 "$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"

# The data each run starts from; every run gets a fresh copy, as a run may write.
mkdir -p "$work/orv-home"
"$listhome" "$work/orv-home" "$servers" "$width" "$height" ||
  { echo "refresh: cannot write orv's data folder" >&2; exit 1; }
# The players request on, as XQF asks for players too.
sed -i 's/^dontGetPlayers=1\r\?$/dontGetPlayers=0/' "$work/orv-home/orv.ini"
grep -q '^dontGetPlayers=0' "$work/orv-home/orv.ini" ||
  { echo "refresh: cannot turn orv's players request on" >&2; exit 1; }
mkdir -p "$work/xqf-home/.config/xqf" "$work/xqf-home/.local/share/xqf"
"$listhome" --xqf "$work/xqf-home/.config/xqf" "$servers" "$width" "$height" &&
  gzip -f "$work/xqf-home/.config/xqf/srvinfo" || { echo "refresh: cannot write XQF's folder" >&2; exit 1; }

# Where each shows its list (as bench/startup.sh), and how many rows tell it is drawn.
area_orv="100,155,260,440"
area_xqf="150,155,150,440"
rows=18

run_orv() {
  rm -rf "$work/run-home" && cp -R "$work/orv-home" "$work/run-home"
  ORV_HOME="$work/run-home" "$watch" --area "$area_orv" --rows "$rows" --key "$orv_key" --quiet-ms "$quiet_ms" \
    --timeout-ms 60000 -- "$orv" >> "$work/orv.txt" 2>> "$work/orv.log" || echo '{}' >> "$work/orv.txt"
}
# orv's pass without the window: the same servers (BenchRows.h), the players
# request on, the window's 20 sockets; the whole process, as the shell's
# `time` gives it. Datagrams: every request and its answer.
seq 0 $((servers - 1)) | awk '{printf "127.1.%d.%d:27015\n", int($1 / 256), $1 % 256}' > "$work/list.txt"
TIMEFORMAT='%R %U %S'
run_probe() {
  if { time "$probe" ping-pass --players --sockets 20 --summary-only "$work/list.txt" > "$work/probe.json"; } \
      2> "$work/probe.time" && jq -e '.pass == "complete"' "$work/probe.json" > /dev/null; then
    read -r real user sys < "$work/probe.time"
    jq -c --argjson real "$real" --argjson cpu "$(awk -v u="$user" -v s="$sys" 'BEGIN{print u + s}')" \
      '{refreshMs: ($real * 1000 | floor), ownCpuMs: ($cpu * 1000 | round), answered, timeouts,
        datagrams: (.servers * .requestsPerServer * 2)}' "$work/probe.json" >> "$work/probe.txt"
  else
    echo '{}' >> "$work/probe.txt"
  fi
}
run_xqf() {
  rm -rf "$work/run-home" && cp -R "$work/xqf-home" "$work/run-home"
  # XQF's complaints (no GeoIP data and the like) go to a log.
  HOME="$work/run-home" XDG_CONFIG_HOME="$work/run-home/.config" "$watch" --area "$area_xqf" --rows "$rows" \
    --key "$xqf_key" --quiet-ms "$quiet_ms" --timeout-ms 60000 -- "$xqf" >> "$work/xqf.txt" 2>> "$work/xqf.log" ||
    echo '{}' >> "$work/xqf.txt"
}

: > "$work/orv.txt"
: > "$work/xqf.txt"
: > "$work/probe.txt"
echo "refresh: $servers loopback servers answering after $delay_ms ms, $rounds rounds (orv, XQF and orv-probe in turns)"
load_average before
for r in $(seq "$rounds"); do
  case $((r % 3)) in
    1) run_orv; run_xqf; run_probe ;;
    2) run_xqf; run_probe; run_orv ;;
    0) run_probe; run_orv; run_xqf ;;
  esac
done
load_average after

# One figure of every run, in round order (-1 for a run without it).
field() { sed -n "s/.*\"$2\":\\(-\\?[0-9]*\\).*/\\1/p; t; s/.*/-1/p" "$work/$1.txt"; }
median() { awk '$1 >= 0' | sort -n | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else print v[int((NR + 1) / 2)]}'; }
# Processor time of every run, in ms (-1 without it): the program's own, and
# its own with its helpers'.
own_cpu() { field "$1" ownCpuMs; }
cpu_with_helpers() {
  paste -d ' ' <(field "$1" ownCpuMs) <(field "$1" helpersCpuMs) |
    awk '{ if ($1 >= 0 && $2 >= 0) print $1 + $2; else print -1 }'
}
# One of those per datagram, in microseconds: per_datagram PROGRAM own_cpu|cpu_with_helpers.
per_datagram() {
  paste -d ' ' <("$2" "$1") <(field "$1" datagrams) |
    awk '{ if ($1 >= 0 && $2 > 0) printf "%.2f\n", $1 * 1000 / $2; else print -1 }'
}
# The helpers' share of the processor time with them, in per cent.
helpers_share() {
  paste -d ' ' <(field "$1" helpersCpuMs) <(cpu_with_helpers "$1") |
    awk '{ if ($1 >= 0 && $2 > 0) printf "%.0f\n", 100 * $1 / $2; else print -1 }'
}

printf '%-8s | %-10s %-10s %-10s %-10s %-10s %-9s %-9s %-9s | %s\n' \
  program refresh_ms answers_ms cpu_ms helpers_ms datagrams us/dgram MiB start_ms "failed runs"
for p in orv xqf probe; do
  failed=$(field "$p" refreshMs | awk '$1 < 0' | wc -l)
  printf '%-8s | %-10s %-10s %-10s %-10s %-10s %-9s %-9s %-9s | %s of %s\n' "$p" \
    "$(field "$p" refreshMs | median)" "$(field "$p" answersMs | median)" "$(field "$p" ownCpuMs | median)" \
    "$(field "$p" helpersCpuMs | median)" "$(field "$p" datagrams | median)" "$(per_datagram "$p" own_cpu | median)" \
    "$(field "$p" rssKiB | median | awk '{ if ($1 == "-") print "-"; else printf "%.1f", $1 / 1024 }')" \
    "$(field "$p" rowsMs | median)" "$failed" "$rounds"
  idle=$(field "$p" idleDraws | awk '$1 > 0' | wc -l)
  [ "$idle" -gt 0 ] && echo "  ($p drew in its list's rows in the idle second before the key in $idle of $rounds runs," \
    "$(field "$p" idleDraws | median) drawn rectangles a run at the median)"
done
echo "XQF's quakestat: $(field xqf helpersCpuMs | median) ms of processor time a refresh," \
  "$(helpers_share xqf | median) % of XQF's with it (medians); the ratios below leave it out but the last."
echo "orv/XQF, refresh:                     $(paste -d ' ' <(field orv refreshMs) <(field xqf refreshMs) | ratio_stats orv)"
echo "orv/XQF, own processor:               $(paste -d ' ' <(field orv ownCpuMs) <(field xqf ownCpuMs) | ratio_stats orv)"
echo "orv/XQF, own processor per dgram:     $(paste -d ' ' <(per_datagram orv own_cpu) <(per_datagram xqf own_cpu) |
  ratio_stats orv)"
echo "orv/XQF, with helpers, per dgram:     $(paste -d ' ' <(per_datagram orv cpu_with_helpers) \
  <(per_datagram xqf cpu_with_helpers) | ratio_stats orv)"
echo "orv-probe/XQF, processor per dgram:   $(paste -d ' ' <(per_datagram probe own_cpu) <(per_datagram xqf own_cpu) |
  ratio_stats orv-probe)"
echo "orv/orv-probe, processor per dgram:   $(paste -d ' ' <(per_datagram orv own_cpu) <(per_datagram probe own_cpu) |
  ratio_stats orv)"
echo "orv minus orv-probe, processor ms:    $(paste -d ' ' <(field orv ownCpuMs) <(field probe ownCpuMs) |
  difference_stats orv)"
# The time from the key to the last answer, per server.
per_server() {
  field "$1" answersMs | awk -v n="$servers" '$1 >= 0 {printf "%.2f\n", $1 / n}' |
    sort -n | awk '{v[NR]=$1} END {print NR ? v[int((NR + 1) / 2)] : "-"}'
}
echo "Key to the last answer, per server: orv $(per_server orv) ms, XQF $(per_server xqf) ms (every answer held back ${delay_ms} ms)."
echo "refresh_ms: key to the list drawn after the last answer; answers_ms: key to the last datagram (wall-clock ms"
echo "from a monotonic clock); cpu_ms: the program's own processor time from the key to ${quiet_ms} ms of quiet after it,"
echo "to the ms (its CPU clock); helpers_ms: its helpers' (XQF's quakestat, reaped in that span) in the kernel's ticks of"
echo "$((1000 / $(getconf CLK_TCK))) ms, which follows quakestat's pacing more than its work (bench/pingpass_vs_quakestat.sh);"
echo "datagrams: received by the program and the servers in between; us/dgram: cpu_ms per datagram; MiB: resident"
echo "memory after the refresh; start_ms: spawn to the drawn rows; medians over the rounds. Idle: after the drawing of"
echo "its start has stopped for half a second, the program drew in its list's rows in the next second (orv's main"
echo "tick repaints its server list once a second, CMainTick::Repaint)."
echo "probe: orv-probe ping-pass --players, orv's pass without its window: refresh_ms is its whole process, spawn"
echo "to exit, and cpu_ms that process's processor time (user + system, to the ms), start and end included."
