#!/usr/bin/env bash
# The link check's failure says who defines what a library misses: a planted
# call from an object of core that nothing uses fails the link, and one line
# below the linker's own names the layer that defines the symbol, Qt where a Qt
# library does, and says that it cannot tell where the defining library is not
# built (never blaming Qt for it); a link that holds adds nothing. Scratch
# libraries stand in for the build's and for Qt's.
# Usage: link-check-explain-test.sh CHECKOUT C++COMPILER
set -uo pipefail
root="$1" cxx="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $1"; exit 1; }

cat > "$work/core.cpp" <<'EOF'
int PlayersCount();
int QtThing();
int Nowhere();
int UsesPlayers() { return PlayersCount(); }
#ifdef WITH_QT
int UsesQt() { return QtThing(); }
#endif
#ifdef WITH_NOWHERE
int UsesNowhere() { return Nowhere(); }
#endif
EOF
echo 'int main() { return 0; }' > "$work/main.cpp"
echo 'int PlayersCount() { return 1; }' > "$work/players.cpp"
echo 'int Fine() { return 2; }' > "$work/base.cpp"
echo 'int QtThing() { return 3; }' > "$work/qt.cpp"
for f in main players base; do "$cxx" -c "$work/$f.cpp" -o "$work/$f.o" || fail "cannot compile $f.cpp"; done
"$cxx" -shared -fPIC "$work/qt.cpp" -o "$work/libFakeQt.so" || fail "cannot make the stand-in for Qt"
ar rcs "$work/liborv_base.a" "$work/base.o"

# CORE_DEFINES: which calls core makes; PLAYERS: present or absent.
# Prints what the link check prints for core.
check_core() {
  local defines="$1" players="$2"
  rm -f "$work/liborv_core.a" "$work/liborv_players.a"
  # shellcheck disable=SC2086
  "$cxx" $defines -c "$work/core.cpp" -o "$work/core.o" || fail "cannot compile core.cpp"
  ar rcs "$work/liborv_core.a" "$work/core.o"
  [ "$players" = present ] && ar rcs "$work/liborv_players.a" "$work/players.o"
  printf '%s\n' "orv_base $work/liborv_base.a" "orv_core $work/liborv_core.a" \
    "orv_players $work/liborv_players.a" "Qt $work/libFakeQt.so" > "$work/libraries.txt"
  "$root/scripts/link-check-explain" orv_core "$work/libraries.txt" "$cxx" "$work/main.o" -Wl,--whole-archive \
    "$work/liborv_core.a" -Wl,--no-whole-archive "$work/liborv_base.a" -Wl,--no-undefined -o "$work/core.out" 2>&1 &&
    fail "the link of core held with ${defines:-the call into players}"
}

layers='link check: core may not use players (src/layers.txt: a library links only the layers below it)'
# calls made | players' library | the lines of ours, one a "\n"
cases=(
  "|present|$layers"
  "|absent|link check: cannot tell which layer defines PlayersCount(): not built yet: orv_players"
  "-DWITH_QT|present|$layers\nlink check: core may not use Qt (a logic library links no Qt)"
  "-DWITH_QT|absent|link check: core may not use Qt (a logic library links no Qt)\nlink check: cannot tell which layer defines PlayersCount(): not built yet: orv_players"
  "-DWITH_NOWHERE|present|$layers\nlink check: no library of the build, Qt's included, defines Nowhere()"
)
for c in "${cases[@]}"; do
  IFS='|' read -r defines players want <<<"$c"
  want="$(printf '%b' "$want")"
  what="${defines:-the call into players}, players' library $players"
  out="$(check_core "$defines" "$players")"
  grep -q "undefined reference" <<<"$out" || fail "$what: the linker's message is gone: $out"
  got="$(grep '^link check: ' <<<"$out")"
  [ "$got" = "$want" ] || fail "$what: got
$got
wanted
$want"
done

out="$("$root/scripts/link-check-explain" orv_base "$work/libraries.txt" "$cxx" "$work/main.o" -Wl,--whole-archive \
  "$work/liborv_base.a" -Wl,--no-whole-archive -Wl,--no-undefined -o "$work/base.out" 2>&1)" ||
  fail "a link that holds failed: $out"
[ -z "$out" ] || fail "a link that holds printed: $out"
echo "link check names who defines what is missing"
