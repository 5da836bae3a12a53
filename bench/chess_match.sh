#!/usr/bin/env bash
# A short match through UCI: chess-probe's engine against stockfish at a low
# skill level (default 4 games, engine depth 3, stockfish skill 0, 50 ms a move).
# Game g starts from opening g/2 of a fixed list, our engine white in even
# games, so two builds meet the same openings. A move outside the referee's
# legal list loses the game and is counted.
# Usage: bench/chess_match.sh [build-folder] [games] [depth] [skill]
set -euo pipefail
build="${1:-build}"
games="${2:-4}"
depth="${3:-3}"
skill="${4:-0}"
probe="$build/chess-probe"
[ -x "$probe" ] || { echo "build $probe first (make build)"; exit 1; }
[ -x /usr/games/stockfish ] || { echo "stockfish is not installed"; exit 1; }
python3 - "$probe" "$games" "$depth" "$skill" <<'PY'
import subprocess, sys

probe, games, depth, skill = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])

class Uci:
    def __init__(self, argv):
        self.p = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
    def until(self, prefix):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            line = line.rstrip("\n")
            lines.append(line)
            if line.startswith(prefix):
                return lines
    def close(self):
        self.send("quit")
        self.p.wait(timeout=10)

ours = Uci([probe, "uci"])
sf = Uci(["/usr/games/stockfish"])
referee = Uci(["/usr/games/stockfish"])
for e in (ours, sf, referee):
    e.send("uci"); e.until("uciok")
sf.send(f"setoption name Skill Level value {skill}")

def legal_moves(moves):
    referee.send("position startpos moves " + " ".join(moves))
    referee.send("go perft 1")
    out = referee.until("Nodes searched")
    referee.send("d")
    checkers = referee.until("Checkers:")[-1][len("Checkers:"):].strip()
    return {l.split(":")[0] for l in out if ":" in l and not l.startswith("Nodes")}, bool(checkers)

OPENINGS = [
    "e2e4 e7e5", "e2e4 c7c5", "d2d4 d7d5", "d2d4 g8f6", "c2c4 e7e5", "g1f3 d7d5", "e2e4 e7e6", "e2e4 c7c6",
    "d2d4 d7d5 c2c4", "e2e4 e7e5 g1f3 b8c6", "e2e4 d7d5", "d2d4 f7f5", "c2c4 c7c5", "e2e4 g7g6",
    "d2d4 g8f6 c2c4 e7e6", "e2e4 c7c5 g1f3 d7d6", "g2g3 d7d5", "b2b3 e7e5", "e2e4 e7e5 f2f4", "d2d4 d7d5 c1f4",
]

score = {"win": 0, "draw": 0, "loss": 0}
illegal = 0
for g in range(games):
    ours_white = g % 2 == 0
    moves, result = OPENINGS[(g // 2) % len(OPENINGS)].split(), None
    for e in (ours, sf):
        e.send("ucinewgame")
    while result is None:
        legal, check = legal_moves(moves)
        if not legal:
            result = "loss" if (len(moves) % 2 == 0) == ours_white else "win"
            if not check: result = "draw"
            break
        if len(moves) >= 300:  # no repetition rule here: long games are draws
            result = "draw"; break
        white_to_move = len(moves) % 2 == 0
        engine = ours if white_to_move == ours_white else sf
        engine.send("position startpos moves " + " ".join(moves))
        engine.send(f"go depth {depth}" if engine is ours else "go movetime 50")
        best = engine.until("bestmove")[-1].split()[1]
        if best not in legal:
            print(f"game {g+1}: illegal move {best} by {'ours' if engine is ours else 'stockfish'}")
            illegal += engine is ours
            result = "loss" if engine is ours else "win"
            break
        moves.append(best)
    score[result] += 1
    print(f"game {g+1} ({'white' if ours_white else 'black'}): {result} after {len(moves)} half-moves")
print(f"ours (depth {depth}) vs stockfish skill {skill}: +{score['win']} ={score['draw']} -{score['loss']}, "
      f"illegal moves by ours: {illegal}")
for e in (ours, sf, referee):
    e.close()
PY
