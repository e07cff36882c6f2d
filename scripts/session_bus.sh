# Sourced first by the tests that need a session bus of their own, as a
# desktop has one: `run_with_own_session_bus "$0" "$@"` starts the calling
# script again under dbus-run-session, once, so that the bus ends with it.
run_with_own_session_bus() {
  [ -n "${FRACTION_TEST_BUS:-}" ] && return 0
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session is missing (scripts/setup.sh installs it)"; exit 1; }
  FRACTION_TEST_BUS=1 exec dbus-run-session -- bash "$@" 2> >(grep -v '^dbus-daemon' >&2)
}
