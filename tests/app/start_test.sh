# Sourced by the tests that start the program again and again under other
# sessions: a scratch folder, the servers the test starts ($servers) and the
# program while it runs ($app_pid), all ended and removed when the test
# ends; fail, which prints what the program last said ($output); and the
# count of cases passed.
scratch=$(mktemp -d)
servers=()
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
output=
fail() { echo "FAIL: $*"; echo "output was:"; echo "$output"; exit 1; }
passed=0
