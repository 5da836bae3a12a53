#!/usr/bin/env bash
# One ping pass of orv (orv-probe ping-pass) against Debian's quakestat over the
# same loopback servers, answered by orv-bench-responder with a fixed delay.
# Runs inside a loopback-only network namespace, like the tests.
#
#   bench/pingpass_vs_quakestat.sh [BUILD_DIR] [COUNTS] [SOCKETS] [GAPS] [ROUNDS]
#   defaults: build 1000 "20 61" "5 0" 7
#
# For S sockets orv has S-1 queries in flight (socket 0 is kept for the
# selected server), so quakestat gets -maxsim S-1. Rows per setting: one
# request per server (orv --no-rules, plain quakestat) and two (orv's default
# info + rules, quakestat -R), each with every gap of GAPS: quakestat's
# -sendinterval, the ms its manual says it waits between two packets it sends
# (5 by default). Each row runs ROUNDS rounds of one orv pass and one
# quakestat pass, the first of the two changing from round to round; the
# figures are the medians over the rounds, and the ratios orv/quakestat the
# median of the per-round ratios with its 95 % interval and a sign test.
#
# Both sides are timed over the same span, the whole process from its spawn
# to its exit (the shell's `time`), and the ratios compare those. orv's own
# figures for the pass alone, without the process's start and end (the
# probe's wallMs and cpuMs), are extra columns.
set -uo pipefail
build="$(cd "${1:-build}" && pwd)"
counts="${2:-1000}"
socket_counts="${3:-20 61}"
gaps="${4:-5 0}"
rounds="${5:-7}"
delay_ms=20
probe="$build/orv-probe"
responder="$build/bench/orv-bench-responder"
quakestat="${QUAKESTAT:-/usr/bin/quakestat}"

. "$(dirname "$0")/loopback-namespace.sh"
in_loopback_namespace "$0" "$build" "$counts" "$socket_counts" "$gaps" "$rounds"
. "$(dirname "$0")/ratio-stats.sh"
for f in "$probe" "$responder" "$quakestat"; do
  [ -x "$f" ] || { echo "pingpass: missing $f" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'kill "$responder_pid" 2>/dev/null; rm -rf "$work"' EXIT
max=0
for c in $counts; do [ "$c" -gt "$max" ] && max=$c; done
"$responder" --port 0 --count "$max" --delay-ms "$delay_ms" --lifetime-s 3600 --list "$work/all.txt" > "$work/responder.log" &
responder_pid=$!
for _ in $(seq 50); do grep -q ready "$work/responder.log" 2>/dev/null && break; sleep 0.05; done

# One pass of each side: a line of figures added to orv.txt or qs.txt.
#   orv: wall_ms cpu_ms pass_ms pass_cpu_ms ping_median timeouts
#   qs:  wall_ms cpu_ms ping_median answers
TIMEFORMAT='%R %U %S'
run_orv() {
  { time "$probe" ping-pass --sockets "$s" --summary-only "${orv_flags[@]}" "$work/list.txt" > "$work/orv.json"; } \
    2> "$work/orv.time"
  read -r real user sys < "$work/orv.time"
  echo "$(awk -v r="$real" -v u="$user" -v s="$sys" 'BEGIN{printf "%d %.1f", r * 1000, (u + s) * 1000}')" \
    "$(jq -r '"\(.wallMs) \(.cpuMs) \(.pingMedian) \(.timeouts)"' "$work/orv.json")" >> "$work/orv.txt"
}
run_qs() {
  { time "$quakestat" -maxsim "$m" -timeout 600 -sendinterval "$gap" -default hls "${qs_flags[@]}" \
      -f "$work/list.txt" > "$work/qs.out"; } 2> "$work/qs.time"
  read -r real user sys < "$work/qs.time"
  awk '/^127/ && $5 ~ /^[0-9]+$/ {print $5}' "$work/qs.out" | sort -n > "$work/qs.pings"
  local ok ping
  ok=$(wc -l < "$work/qs.pings")
  ping=$(awk -v n="$ok" 'NR == int(n / 2) + 1 {print}' "$work/qs.pings")
  echo "$(awk -v r="$real" -v u="$user" -v s="$sys" 'BEGIN{printf "%d %.1f", r * 1000, (u + s) * 1000}')" \
    "${ping:--1} $ok" >> "$work/qs.txt"
}
# The median of column K of a file.
median() {
  awk -v k="$2" '{print $k}' "$work/$1.txt" | sort -g |
    awk '{v[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
per() { awk -v a="$1" -v b="$2" -v k="$3" 'BEGIN{ if (a == "-" || b <= 0) print "-"; else printf "%.2f", a * k / b }'; }

echo "pingpass: servers answering after $delay_ms ms; $rounds rounds a row, orv and quakestat in turns"
load_average before
: > "$work/pace.txt"
row='%-6s %-4s %-3s %-3s | %-7s %-7s %-8s %-7s %-8s %-4s %-3s | %-7s %-7s %-8s %-6s %-4s\n'
printf "$row" servers sock req gap orv_ms orv_cpu us/dgram pass_ms pass_cpu ping tmo qs_ms qs_cpu us/dgram ms/srv ping
for c in $counts; do
  head -n "$c" "$work/all.txt" > "$work/list.txt"
  for s in $socket_counts; do
    m=$((s - 1))
    for req in 1 2; do
      if [ "$req" = 1 ]; then orv_flags=(--no-rules); qs_flags=(); else orv_flags=(); qs_flags=(-R); fi
      dgrams=$((c * req * 2))  # every request and its answer
      for gap in $gaps; do
        : > "$work/orv.txt"; : > "$work/qs.txt"
        for r in $(seq "$rounds"); do
          if [ $((r % 2)) = 1 ]; then run_orv; run_qs; else run_qs; run_orv; fi
        done
        orv_cpu=$(median orv 2) qs_cpu=$(median qs 2) qs_ms=$(median qs 1)
        echo "$gap $(per "$qs_ms" "$c" 1)" >> "$work/pace.txt"
        printf "$row" "$c" "$s" "$req" "$gap" "$(median orv 1)" "$orv_cpu" "$(per "$orv_cpu" "$dgrams" 1000)" \
          "$(median orv 3)" "$(median orv 4)" "$(median orv 5)" "$(median orv 6)" \
          "$qs_ms" "$qs_cpu" "$(per "$qs_cpu" "$dgrams" 1000)" "$(per "$qs_ms" "$c" 1)" "$(median qs 3)"
        echo "    orv/quakestat, time:      $(paste -d ' ' <(cut -d ' ' -f 1 "$work/orv.txt") \
          <(cut -d ' ' -f 1 "$work/qs.txt") | ratio_stats orv)"
        echo "    orv/quakestat, processor: $(paste -d ' ' <(cut -d ' ' -f 2 "$work/orv.txt") \
          <(cut -d ' ' -f 2 "$work/qs.txt") | ratio_stats orv)"
        short=$(awk -v c="$c" '$4 != c' "$work/qs.txt" | wc -l)
        [ "$short" = 0 ] || echo "    (quakestat got fewer than $c answers in $short of $rounds runs)"
        timed_out=$(awk '$6 > 0' "$work/orv.txt" | wc -l)
        [ "$timed_out" = 0 ] || echo "    (orv had time-outs in $timed_out of $rounds runs)"
      done
    done
  done
done
load_average after
# quakestat's time per server at each gap, over every row: its pace.
for gap in $gaps; do
  echo "quakestat at gap $gap: $(awk -v g="$gap" '$1 == g {print $2}' "$work/pace.txt" | sort -g | tr '\n' ' ')ms a server"
done
echo "Servers answer ${delay_ms} ms after each request. orv_ms, qs_ms: wall time of the whole process, spawn to"
echo "exit, in ms (the shell's clock, to the ms); cpu: its processor time in ms (user + system, as the kernel"
echo "accounts it to the exited process, to the ms); us/dgram: cpu per datagram (requests and answers);"
echo "pass_ms, pass_cpu: orv's pass alone, as the probe measures it (no process start or end); ping: median"
echo "measured ping in ms; tmo: servers orv timed out; ms/srv: quakestat's wall time divided by the servers (one"
echo "request a server or two); gap: quakestat's -sendinterval in ms, which its manual calls the time between two"
echo "packets it sends. Figures are medians over the rounds; ratios are medians of the per-round ratios."
