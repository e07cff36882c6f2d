#!/usr/bin/python3
# Debian's Orca, started as /usr/bin/orca starts it but for these things:
#   - no check for another Orca of the same user (/usr/bin/orca quits when
#     `pgrep -x orca` finds one anywhere on the machine, and other runs may be
#     going on), and no process name "orca", so that no other run finds this one;
#   - everything it says written to LOG as its own regression tests log it
#     ("SPEECH OUTPUT: ...", the "speech" log), after the time, a line at a
#     time, so that a reader sees each line as it comes; of its debug log
#     only the severe lines (a hang, an exception) go there too: every level
#     below that, as much again of its CPU, looked up the details of each
#     object it named over the accessibility bus, for the log alone;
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
import logging
import sys
from datetime import datetime


class SpeechFormat(logging.Formatter):
    def formatTime(self, record, datefmt=None):
        return datetime.fromtimestamp(record.created).strftime("%H:%M:%S.%f")


sys.prefix = "/usr"

from gi.repository import GLib  # noqa: E402
from orca import debug  # noqa: E402

log = open(sys.argv[1], "w", buffering=1)
debug.debugLevel = debug.LEVEL_SEVERE
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = log

from orca import orca, settings  # noqa: E402

speech_log = logging.StreamHandler(log)
speech_log.setFormatter(SpeechFormat("%(asctime)s - %(message)s"))
logging.getLogger("speech").addHandler(speech_log)

settings.timeoutTime = int(sys.argv[2])

manager = orca.getSettingsManager()
if not manager:
    sys.exit("orca_under_test: Orca has no settings manager")
# (what `orca --disable braille` sets)
manager.activate(None, {"enableBraille": False})
sys.path.insert(0, manager.getPrefsDir())

GLib.timeout_add(100, lambda: True)
sys.exit(orca.main())
