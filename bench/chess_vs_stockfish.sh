#!/usr/bin/env bash
# Chess engine speed beside stockfish, measured in one run: perft on the six
# usual positions (ours in-process, stockfish's "go perft" over a pipe), the
# search's time per depth, the start position to depth 8 and the stop
# latency. Given a second build folder (for example today's main built in
# another worktree), the searches of both builds run alternately on the same
# positions: nodes per second, time to depth 8, and equal node counts checked.
# Usage: bench/chess_vs_stockfish.sh [build-folder] [reference-build-folder]
set -euo pipefail
build="${1:-build}"
reference="${2:-}"
bin="$build/bench/bench_chess_engine"
[ -x "$bin" ] || { echo "build $bin first (make build)"; exit 1; }
[ -z "$reference" ] || [ -x "$reference/chess-probe" ] || { echo "no $reference/chess-probe"; exit 1; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$bin" --benchmark_format=console --benchmark_out="$out" --benchmark_out_format=json >&2
python3 - "$out" "$build" "$reference" <<'PY'
import json, subprocess, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
build, reference = sys.argv[2], sys.argv[3]
PERFT = [
    ("start_d6", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6),
    ("kiwipete_d5", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5),
    ("position3_d7", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 7),
    ("position4_d5", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5),
    ("position5_d5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 5),
    ("position6_d5", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5),
]

print("\nperft          nodes/s ours   nodes/s stockfish   ours/stockfish")
ours_ms = sf_ms = 0.0
ratios = []
for pos, _, _ in PERFT:
    o = runs.get(f"BM_Perft/{pos}/real_time")
    s = runs.get(f"BM_StockfishPerft/{pos}/real_time")
    if not o or not s or "error_message" in s:
        print(f"{pos:<14} (missing)")
        continue
    ratios.append(o["nodes_per_s"] / s["nodes_per_s"])
    ours_ms += o["real_time"]
    sf_ms += s["real_time"]
    print(f"{pos:<14} {o['nodes_per_s']:>13,.0f} {s['nodes_per_s']:>19,.0f}   {ratios[-1]:>10.2f}x")
if ratios:
    # The same leaves on both sides: the overall ratio is the ratio of the total times.
    print(f"{'overall':<14} {'':>13} {'':>19}   {sf_ms / ours_ms:>10.2f}x   (lowest {min(ratios):.2f}x)")

print("\nsearch depth   ms/move (mean, worst)   nodes/s")
for d in range(1, 8):
    b = runs.get(f"BM_SearchDepth/{d}/real_time")
    if b:
        print(f"{d:>5}        {b['ms_per_move']:>9.2f} {b['worst_ms']:>9.2f}   {b['nodes_per_s']:>12,.0f}")
b = runs.get("BM_StartToDepth8/iterations:2/real_time")
if b:
    print(f"\nstart position to depth 8: {b['real_time']:.0f} ms ({b['nodes_per_s']:,.0f} nodes/s)")
for where in ("middlegame", "crowded"):
    stop = runs.get(f"BM_StopLatency/{where}/iterations:50")
    if stop:
        print(f"stop latency ({where}): mean {stop['real_time']:.0f} us, worst {stop['worst_ms']:.2f} ms")

if reference:
    # The same searches through each build's chess-probe, alternating, best of three.
    searches = [(fen, d) for d in (6, 7) for fen in (
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
        "r2q1rk1/1b1nbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 11",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10")]
    start = ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 8)
    builds = {"this build": build, "reference": reference}
    best = {name: {} for name in builds}
    nodes = {name: {} for name in builds}
    for _ in range(3):
        for name, folder in builds.items():
            for fen, d in searches + [start]:
                r = json.loads(subprocess.run([f"{folder}/chess-probe", "search", fen, str(d)], check=True,
                                              capture_output=True, text=True).stdout)
                key = (fen, d)
                best[name][key] = min(best[name].get(key, float("inf")), r["ms"])
                nodes[name][key] = r["nodes"]
    same = nodes["this build"] == nodes["reference"]
    print(f"\nsearch against {reference} (best of 3, equal node counts: {'yes' if same else 'NO'})")
    print("build          nodes/s (depth 6-7 set)   start to depth 8")
    rate = {}
    for name in builds:
        total_nodes = sum(nodes[name][k] for k in searches)
        total_ms = sum(best[name][k] for k in searches)
        rate[name] = total_nodes / total_ms * 1000
        print(f"{name:<14} {rate[name]:>20,.0f}   {best[name][start]:>10.0f} ms")
    print(f"{'ratio':<14} {rate['this build'] / rate['reference']:>19.2f}x   "
          f"{best['reference'][start] / best['this build'][start]:>10.2f}x faster")

    # Perft of both builds on the six positions, once each.
    print("\nperft ms       this build   reference   (leaf counts equal)")
    for name, fen, d in PERFT:
        got = {}
        for label, folder in builds.items():
            got[label] = json.loads(subprocess.run([f"{folder}/chess-probe", "perft", fen, str(d)], check=True,
                                                   capture_output=True, text=True).stdout)
        same = got["this build"]["nodes"] == got["reference"]["nodes"]
        print(f"{name:<14} {got['this build']['ms']:>10.0f} {got['reference']['ms']:>11.0f}   {'yes' if same else 'NO'}")
PY
