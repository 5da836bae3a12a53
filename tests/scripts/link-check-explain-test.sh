#!/usr/bin/env bash
# The link check's failure names the two layers: a planted call from an object
# of core that nothing uses into players fails the link with the line
# "link check: core may not use players"; a link that holds adds nothing.
# Usage: link-check-explain-test.sh CHECKOUT C++COMPILER
set -uo pipefail
root="$1" cxx="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $1"; exit 1; }

echo 'int main() { return 0; }' > "$work/main.cpp"
echo 'int PlayersCount(); int Unused() { return PlayersCount(); }' > "$work/core.cpp"
echo 'int PlayersCount() { return 1; }' > "$work/players.cpp"
echo 'int Fine() { return 2; }' > "$work/base.cpp"
for f in main core players base; do "$cxx" -c "$work/$f.cpp" -o "$work/$f.o" || fail "cannot compile $f.cpp"; done
ar rcs "$work/liborv_core.a" "$work/core.o"
ar rcs "$work/liborv_players.a" "$work/players.o"
ar rcs "$work/liborv_base.a" "$work/base.o"

link() {  # LIBRARY: links it whole, as the link check does
  "$root/scripts/link-check-explain" "orv_$1" "$work" "$cxx" "$work/main.o" -Wl,--whole-archive \
    "$work/liborv_$1.a" -Wl,--no-whole-archive -Wl,--no-undefined -o "$work/$1.out"
}

out="$(link core 2>&1)" && fail "the reach-up linked"
grep -q "undefined reference" <<<"$out" || fail "the linker's own message is gone: $out"
[ "$(grep -c '^link check: ' <<<"$out")" = 1 ] || fail "not one line of ours: $out"
grep -q '^link check: core may not use players ' <<<"$out" || fail "the layers are not named: $out"

out="$(link base 2>&1)" || fail "a link that holds failed: $out"
[ -z "$out" ] || fail "a link that holds printed: $out"
echo "link check names the layers"
