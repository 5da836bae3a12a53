# Sourced by the comparison scripts in bench/: runs the calling script again
# inside a loopback-only network namespace (as the tests run), or refuses to
# run where no namespace can be made.
#   in_loopback_namespace "$0" ARGS...
in_loopback_namespace() {
  [ -n "${ORV_BENCH_NS:-}" ] && return 0
  if unshare -n true 2>/dev/null; then
    exec unshare -n env ORV_BENCH_NS=1 bash -c 'ip link set lo up && exec "$0" "$@"' "$@"
  fi
  echo "$(basename "$1"): no network namespace here (unshare not allowed); refusing to run outside one" >&2
  exit 1
}
