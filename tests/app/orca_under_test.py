#!/usr/bin/python3
# Debian's Orca, started as /usr/bin/orca starts it but for these things:
#   - no check for another Orca of the same user (/usr/bin/orca quits when
#     `pgrep -x orca` finds one anywhere on the machine, and other runs may be
#     going on), and no process name "orca", so that no other run finds this one;
#   - its debug log, everything it says included ("SPEECH OUTPUT: ..."), written
#     a line at a time to LOG, so that a reader sees each line as it comes;
#   - a GLib timer that wakes the interpreter, so that SIGTERM ends it at once
#     even while it is idle (Python runs a signal handler only when it runs);
#   - no braille: it has no display to show braille on here, and the test
#     hears only speech, but with braille on it worked out each line of
#     braille for every change of focus all the same (a fifth of the test's
#     CPU);
#   - its own check for a hang while it starts and stops (it kills itself when
#     either takes longer than 10 s) given SECONDS instead, the test's own
#     bound for a wait: on a busy machine its start took longer, and it
#     ended before it had said a word.
#
#   orca_under_test.py LOG SECONDS
# Runs until SIGTERM. The caller gives it its own HOME, XDG folders, session
# bus, display and speech-dispatcher.
import sys

sys.prefix = "/usr"

from gi.repository import GLib  # noqa: E402
from orca import debug  # noqa: E402

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)

from orca import orca, settings  # noqa: E402

settings.timeoutTime = int(sys.argv[2])

manager = orca.getSettingsManager()
if not manager:
    sys.exit("orca_under_test: Orca has no settings manager")
# (what `orca --disable braille` sets)
manager.activate(None, {"enableBraille": False})
sys.path.insert(0, manager.getPrefsDir())

GLib.timeout_add(100, lambda: True)
sys.exit(orca.main())
