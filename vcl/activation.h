#pragma once
// The program's own requests to a Wayland compositor, on the toolkit's own
// connection, where Qt 6.4 asks wrongly or not at all. Both need the
// toolkit's platform interface, a private header of Qt's, and are built only
// where Wayland is (Linux and the BSDs); elsewhere nothing here acts.
//
// Activation (xdg-activation), so that a window of the program comes to the
// front with the focus where it is. A compositor activates a window for a
// client only on behalf of something the person did in it: the request
// names the serial of an input event. Some compositors accept only
// the serial of a press, a button pressed or a touch begun, and refuse that
// of the release that made a click, which is the one Qt asks with. The
// program therefore follows the presses in its own windows itself, on an
// event queue of its own, and asks with the serial of the latest press.
// Qt's own request on each change of the focus object, which may come late
// and name a window the compositor has since moved the focus from, is cut
// off where the compositor offers activation.
//
// Taking back a maximise that Qt's own frame asks for on a window whose
// frame offers none (forms.h).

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
// compositor may still refuse (it may only mark the window urgent):
// whoever asks checks the outcome.
bool Activate(QWindow* window);

// Whether the compositor has given `window` the keyboard focus of a seat,
// as far as the program has heard: after Activate, a compositor that acts on
// the request has done so.
bool Focused(const QWindow* window);

// Qt has just asked the compositor to maximise `window` and is putting its
// state back: the request is taken back on the window's own xdg_toplevel, so
// that the compositor never maximises it. Does nothing off Wayland.
void TakeBackMaximise(QWindow* window);

}  // namespace activation
