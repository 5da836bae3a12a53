#!/usr/bin/env bash
# Chess engine speed beside stockfish. Perft on the six usual positions, ours
# (chess-probe perft, the engine's generator) and stockfish's own "go perft"
# over a pipe, in rounds: each round runs every position on both sides, the
# first side changing from round to round, and the comparison is the median
# of the per-round ratios with its 95 % interval and a sign test
# (bench/ratio-stats.sh). Then our own search figures (Google Benchmark:
# time per depth, the start position to depth 8, the stop latency), which
# compare with nothing.
# Given a reference build folder (for example today's main built in another
# worktree), the searches and perfts of both builds' chess-probe run in the
# same kind of rounds, with the node counts checked equal.
# Usage: bench/chess_vs_stockfish.sh [BUILD] [REFERENCE_BUILD or -] [ROUNDS]
#   defaults: build - 9
set -euo pipefail
build="${1:-build}"
reference="${2:--}"
rounds="${3:-9}"
[ "$reference" = - ] && reference=
bin="$build/bench/bench_chess_engine"
[ -x "$bin" ] && [ -x "$build/chess-probe" ] || { echo "build $bin and $build/chess-probe first (make build)"; exit 1; }
[ -z "$reference" ] || [ -x "$reference/chess-probe" ] || { echo "no $reference/chess-probe"; exit 1; }
[ -x /usr/games/stockfish ] || { echo "stockfish is not installed (scripts/install-deps installs it)"; exit 1; }
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/ratio-stats.sh"
out="$(mktemp)"
trap 'rm -f "$out" "$out.log"' EXIT

load_average before
python3 - "$build" "$reference" "$rounds" "$here/ratio-stats.sh" <<'PY'
import os, subprocess, sys, time
build, reference, rounds, stats_script = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
import json

PERFT = [
    ("start_d6", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6),
    ("kiwipete_d5", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5),
    ("position3_d7", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 7),
    ("position4_d5", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5),
    ("position5_d5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 5),
    ("position6_d5", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5),
]

def ratio_stats(name, pairs):
    """The median of a/b over the rounds, its interval and sign test (bench/ratio-stats.sh)."""
    text = "".join(f"{a} {b}\n" for a, b in pairs)
    return subprocess.run(["bash", "-c", f'. "{stats_script}" && ratio_stats {name}'], input=text,
                          capture_output=True, text=True, check=True).stdout.strip()

def median(values):
    v = sorted(values)
    n = len(v)
    return (v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2) if n else float("nan")

def probe(folder, *args):
    """One chess-probe run: its JSON line, and its processor time in ms (user + system of the whole process)."""
    proc = subprocess.Popen([f"{folder}/chess-probe", *args], stdout=subprocess.PIPE, text=True)
    text = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"chess-probe {' '.join(args)} failed: {text}")
    return json.loads(text), (usage.ru_utime + usage.ru_stime) * 1000

class Stockfish:
    """Debian's stockfish over pipes; wall and processor time of one "go perft"."""
    def __init__(self):
        self.p = subprocess.Popen(["/usr/games/stockfish"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True, bufsize=1)
        self.say("uci"); self.wait("uciok")
    def say(self, line):
        self.p.stdin.write(line + "\n"); self.p.stdin.flush()
    def wait(self, start):
        while True:
            line = self.p.stdout.readline()
            if not line:
                sys.exit("stockfish ended")
            if line.startswith(start):
                return line
    def cpu_ns(self):
        # Every thread's time on a processor, from the scheduler (nanoseconds).
        total = 0
        for t in os.listdir(f"/proc/{self.p.pid}/task"):
            with open(f"/proc/{self.p.pid}/task/{t}/schedstat") as f:
                total += int(f.read().split()[0])
        return total
    def perft(self, fen, depth):
        self.say(f"position fen {fen}"); self.say("isready"); self.wait("readyok")
        cpu0, t0 = self.cpu_ns(), time.monotonic()
        self.say(f"go perft {depth}")
        line = self.wait("Nodes searched")
        ms = (time.monotonic() - t0) * 1000
        return int(line.split(":")[1]), ms, (self.cpu_ns() - cpu0) / 1e6
    def close(self):
        self.say("quit"); self.p.wait(timeout=10)

# Perft, ours against stockfish: per position and round, [ours ms, sf ms, ours cpu, sf cpu].
sf = Stockfish()
fig = {name: [] for name, _, _ in PERFT}
leaves_differ = set()
for r in range(rounds):
    for name, fen, depth in PERFT:
        def ours():
            j, cpu = probe(build, "perft", fen, str(depth))
            return j["nodes"], j["ms"], cpu
        sides = [ours, lambda: sf.perft(fen, depth)]
        if r % 2:
            sides.reverse()
        got = [side() for side in sides]
        if r % 2:
            got.reverse()
        (on, oms, ocpu), (sn, sms, scpu) = got
        if on != sn:
            leaves_differ.add(name)
        fig[name].append((oms, sms, ocpu, scpu))
sf.close()

print(f"\nperft, ours against stockfish, {rounds} rounds (median ms; time ours/stockfish: median of per-round ratios)")
for name, _, _ in PERFT:
    f = fig[name]
    print(f"{name:<13} ours {median([x[0] for x in f]):7.0f} ms  stockfish {median([x[1] for x in f]):7.0f} ms  "
          f"time {ratio_stats('ours', [(x[0], x[1]) for x in f])}")
totals = [tuple(sum(fig[n][r][k] for n, _, _ in PERFT) for k in range(4)) for r in range(rounds)]
print(f"all six, time:      {ratio_stats('ours', [(t[0], t[1]) for t in totals])}")
print(f"all six, processor: {ratio_stats('ours', [(t[2], t[3]) for t in totals])}")
print("leaf counts equal on both sides" if not leaves_differ else f"LEAF COUNTS DIFFER: {', '.join(sorted(leaves_differ))}")
print("ms: wall-clock time of one perft (ours: inside chess-probe around the count; stockfish: from \"go perft\" to its")
print("\"Nodes searched\" line), from monotonic clocks to the microsecond. Processor: ours the whole chess-probe process")
print("(its start included, user + system as the kernel accounts it to the exited process), stockfish its threads'")
print("time on a processor during the perft (the scheduler's nanoseconds). Below 1: ours took less.")

if reference:
    # The same searches and perfts through each build's chess-probe, in rounds, the first build changing.
    searches = [(fen, d) for d in (6, 7) for fen in (
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
        "r2q1rk1/1b1nbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 11",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10")]
    start = ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 8)
    builds = [build, reference]
    per_round = {b: [] for b in builds}  # (search set ms, start to depth 8 ms, perft ms)
    nodes = {b: set() for b in builds}
    for r in range(rounds):
        for b in (builds if r % 2 == 0 else builds[::-1]):
            set_ms = 0.0
            for fen, d in searches:
                j, _ = probe(b, "search", fen, str(d))
                set_ms += j["ms"]
                nodes[b].add((fen, d, j["nodes"]))
            j, _ = probe(b, "search", start[0], str(start[1]))
            nodes[b].add((start[0], start[1], j["nodes"]))
            perft_ms = 0.0
            for _, fen, d in PERFT:
                pj, _ = probe(b, "perft", fen, str(d))
                perft_ms += pj["ms"]
                nodes[b].add((fen, d, pj["nodes"]))
            per_round[b].append((set_ms, j["ms"], perft_ms))
    same = nodes[build] == nodes[reference]
    print(f"\nthis build against {reference}, {rounds} rounds (node counts equal: {'yes' if same else 'NO'})")
    for k, what in enumerate(("depth 6-7 searches", "start to depth 8  ", "six perfts        ")):
        a = [x[k] for x in per_round[build]]
        b = [x[k] for x in per_round[reference]]
        print(f"{what} this {median(a):7.0f} ms  reference {median(b):7.0f} ms  "
              f"time {ratio_stats('this', list(zip(a, b)))}")
    print("ms: wall-clock time inside chess-probe (monotonic clock), median over the rounds; below 1: this build took less.")
PY

echo
echo "our search (Google Benchmark, wall-clock ms; no comparison):"
"$bin" --benchmark_filter='BM_SearchDepth|BM_StartToDepth8|BM_StopLatency' --benchmark_format=console \
  --benchmark_out="$out" --benchmark_out_format=json > "$out.log" 2>&1 || { cat "$out.log"; exit 1; }
python3 - "$out" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
print("search depth   ms/move (mean, worst)   nodes/s")
for d in range(1, 8):
    b = runs.get(f"BM_SearchDepth/{d}/real_time")
    if b:
        print(f"{d:>5}        {b['ms_per_move']:>9.2f} {b['worst_ms']:>9.2f}   {b['nodes_per_s']:>12,.0f}")
b = runs.get("BM_StartToDepth8/iterations:2/real_time")
if b:
    print(f"start position to depth 8: {b['real_time']:.0f} ms ({b['nodes_per_s']:,.0f} nodes/s)")
for where in ("middlegame", "crowded"):
    stop = runs.get(f"BM_StopLatency/{where}/iterations:50")
    if stop:
        print(f"stop latency ({where}): mean {stop['real_time']:.0f} us, worst {stop['worst_ms']:.2f} ms")
PY
load_average after
