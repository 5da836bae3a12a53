#!/usr/bin/env bash
# One ping pass of orv (orv-probe ping-pass) against Debian's quakestat over the
# same loopback servers, answered by orv-bench-responder with a fixed delay.
# Runs inside a loopback-only network namespace, like the tests.
#
#   bench/pingpass_vs_quakestat.sh [BUILD_DIR] [COUNTS] [SOCKETS] [GAPS]
#   defaults: build "1000 5000" "20 61" "5 0"
#
# For S sockets orv has S-1 queries in flight (socket 0 is kept for the
# selected server), so quakestat gets -maxsim S-1. Rows per setting: one
# request per server (orv --no-rules, plain quakestat) and two (orv's default
# info + rules, quakestat -R), each with every gap of GAPS: quakestat's
# -sendinterval, the ms it waits between two packets it sends (5 is its
# default: 1 000 servers then take at least 5 s; with 0 it waits none, and
# still takes several times as long as orv's whole process, so its pacing is
# not all of the difference). orv runs again on every row, just before
# quakestat.
#
# Both sides are timed over the same span, the whole process from its spawn
# to its exit (`time`), and the ratio compares those. orv's own figures for
# the pass alone, without the process's start and end (the probe's wallMs and
# cpuMs), are an extra column.
set -uo pipefail
build="$(cd "${1:-build}" && pwd)"
counts="${2:-1000 5000}"
socket_counts="${3:-20 61}"
gaps="${4:-5 0}"
delay_ms=20
probe="$build/orv-probe"
responder="$build/bench/orv-bench-responder"
quakestat="${QUAKESTAT:-/usr/bin/quakestat}"

. "$(dirname "$0")/loopback-namespace.sh"
in_loopback_namespace "$0" "$build" "$counts" "$socket_counts" "$gaps"
for f in "$probe" "$responder" "$quakestat"; do
  [ -x "$f" ] || { echo "pingpass: missing $f" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'kill "$responder_pid" 2>/dev/null; rm -rf "$work"' EXIT
max=0
for c in $counts; do [ "$c" -gt "$max" ] && max=$c; done
"$responder" --port 0 --count "$max" --delay-ms "$delay_ms" --lifetime-s 1800 --list "$work/all.txt" > "$work/responder.log" &
responder_pid=$!
for _ in $(seq 50); do grep -q ready "$work/responder.log" 2>/dev/null && break; sleep 0.05; done

TIMEFORMAT='%R %U %S'
row='%-6s %-4s %-4s | %-7s %-7s %-8s %-9s %-9s %-8s %-5s | %-4s %-7s %-7s %-8s %-5s | %-6s %-6s\n'
printf "$row" servers sock req orv_ms orv_cpu us/dgram pass_ms pass_cpu ping_med tmo \
  gap qs_ms qs_cpu us/dgram ping "orv/qs" cpu
for c in $counts; do
  head -n "$c" "$work/all.txt" > "$work/list.txt"
  for s in $socket_counts; do
    m=$((s - 1))
    for req in 1 2; do
      for gap in $gaps; do
        if [ "$req" = 1 ]; then orv_flags=(--no-rules); qs_flags=(); else orv_flags=(); qs_flags=(-R); fi
        { time "$probe" ping-pass --sockets "$s" --summary-only "${orv_flags[@]}" "$work/list.txt" > "$work/orv.json"; } 2> "$work/orv.time"
        read -r orv_real orv_user orv_sys < "$work/orv.time"
        orv_ms=$(awk -v r="$orv_real" 'BEGIN{printf "%d", r*1000}')
        orv_cpu=$(awk -v u="$orv_user" -v s="$orv_sys" 'BEGIN{printf "%.1f", (u+s)*1000}')
        pass_ms=$(jq -r .wallMs "$work/orv.json")
        pass_cpu=$(jq -r .cpuMs "$work/orv.json")
        orv_ping=$(jq -r .pingMedian "$work/orv.json")
        orv_tmo=$(jq -r .timeouts "$work/orv.json")
        dgrams=$((c * req * 2))  # every request and its answer
        orv_us=$(awk -v a="$orv_cpu" -v d="$dgrams" 'BEGIN{printf "%.2f", a*1000/d}')
        { time "$quakestat" -maxsim "$m" -timeout 600 -sendinterval "$gap" -default hls "${qs_flags[@]}" -f "$work/list.txt" > "$work/qs.out"; } 2> "$work/qs.time"
        read -r qs_real qs_user qs_sys < "$work/qs.time"
        qs_ms=$(awk -v r="$qs_real" 'BEGIN{printf "%d", r*1000}')
        qs_cpu=$(awk -v u="$qs_user" -v s="$qs_sys" 'BEGIN{printf "%.1f", (u+s)*1000}')
        qs_us=$(awk -v a="$qs_cpu" -v d="$dgrams" 'BEGIN{printf "%.2f", a*1000/d}')
        awk '/^127/ && $5 ~ /^[0-9]+$/ {print $5}' "$work/qs.out" | sort -n > "$work/qs.pings"
        qs_ok=$(wc -l < "$work/qs.pings")
        qs_ping=$(awk -v n="$qs_ok" 'NR == int(n / 2) + 1 {print}' "$work/qs.pings")
        ratio=$(awk -v a="$orv_ms" -v b="$qs_ms" 'BEGIN{printf "%.3f", b ? a/b : 0}')
        cpu_ratio=$(awk -v a="$orv_cpu" -v b="$qs_cpu" 'BEGIN{printf "%.3f", b ? a/b : 0}')
        printf "$row" "$c" "$s" "$req" "$orv_ms" "$orv_cpu" "$orv_us" "$pass_ms" "$pass_cpu" "$orv_ping" "$orv_tmo" \
          "$gap" "$qs_ms" "$qs_cpu" "$qs_us" "$qs_ping" "$ratio" "$cpu_ratio"
        [ "$qs_ok" = "$c" ] || echo "  (quakestat got $qs_ok of $c answers)"
      done
    done
  done
done
echo "injected delay ${delay_ms} ms; orv_ms, qs_ms: wall time of the whole process, spawn to exit, on both sides;"
echo "cpu: its processor time in ms (user+sys); us/dgram = cpu / (requests + answers); pass_ms, pass_cpu: orv's"
echo "pass alone, as the probe measures it (no process start or end); ping columns: median measured ping in ms;"
echo "gap: quakestat's -sendinterval in ms (5 is its default); orv/qs, cpu: ratios of the whole-process figures"
