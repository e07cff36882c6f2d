# Sourced by the scripts that need a private X display: start_xvfb [LOG [SIZE]]
# starts an Xvfb of its own on a free display number, SIZE (1024x768 unless
# given) and reachable only here, exports DISPLAY for it and sets xvfb_pid.
# Its messages go to LOG, or nowhere.
start_xvfb() {
  exec 3< <(Xvfb -displayfd 1 -screen 0 "${2:-1024x768}x24" -nolisten tcp -noreset 2>"${1:-/dev/null}" & echo "pid $!")
  read -r _ xvfb_pid <&3
  read -r display_number <&3
  exec 3<&-
  export DISPLAY=":$display_number"
  unset QT_QPA_PLATFORM
}
