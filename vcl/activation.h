#pragma once
// Bringing a window of the program forward under a Wayland compositor, by
// the compositor's activation (xdg-activation), so that the window comes to
// the front with the focus where it is.
//
// A compositor activates a window for a client only on behalf of something
// the person did in it: the request names the serial of an input event. Some
// compositors (mutter) accept only the serial of a press, a button pressed
// or a touch begun, and refuse that of the release that made a click. The
// program therefore follows the presses in its own windows itself, on the
// toolkit's connection but on an event queue of its own, and asks for
// activation with the serial of the latest press.
//
// Under X11, and where the program is built without Wayland (other systems
// than Linux and the BSDs), nothing here acts: Offered() is false and
// Activate() asks nothing.

class QWindow;

namespace activation {

// Starts following the presses in the program's windows; once the toolkit
// is started, before the person can click. Does nothing off Wayland, and
// after the first call.
void FollowPresses();

// Whether the compositor offers activation.
bool Offered();

// Asks the compositor to bring `window` forward with the focus on behalf
// of the latest press in one of the program's windows. False where nothing
// could be asked: no activation, no press seen, no window on screen. The
// compositor may still refuse (sway, by default, only marks the window
// urgent); whoever asks checks the outcome.
bool Activate(QWindow* window);

}  // namespace activation
