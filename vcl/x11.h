#pragma once
// What the X server and its window manager tell the program, asked on the
// connection Qt's X11 platform has open. Off X11, and where the program is
// built without it, nothing is asked and nothing is known.

#include <QList>
#include <QMargins>
#include <QRect>

#include <cstdint>
#include <optional>

namespace x11 {

using Window = std::uint32_t;

// Asks the window manager which frame it will give `window`
// (_NET_REQUEST_FRAME_EXTENTS): one that answers names it on the window
// before the window is mapped.
void AskFrameExtents(Window window);

// The frame the window manager gives `window` (_NET_FRAME_EXTENTS), in the
// window system's pixels, where it has named it.
std::optional<QMargins> FrameExtents(Window window);

// Whether the window manager names the frame of each window it frames
// (_NET_FRAME_EXTENTS among what it supports).
bool NamesFrames();

// Whether `event`, an event of the X server's, tells that the frame
// `window` is given has been named or changed.
bool FrameNamed(const void* event, Window window);

// Whether `event` tells that the size hints of `window` (WM_NORMAL_HINTS)
// were set or changed.
bool HintsNamed(const void* event, Window window);

// Whether `event` tells that `window` was moved or resized (a ConfigureNotify
// of it, the X server's or the window manager's).
bool Configured(const void* event, Window window);

// Whether the size hints of `window` let it have `size` (the window system's
// pixels): a window manager that keeps to them holds a window between the
// least and the largest size they give. True where there are none.
bool HintsAllow(Window window, QSize size);

// The window's client on the root window, in the window system's pixels.
std::optional<QRect> ClientOnRoot(Window window);

// Whether the window manager's frame of `window` is around it: the window's
// top-level ancestor holds it whole (a window manager may name the frame
// before it has given the frame its place and size). True for a window that
// is a top-level window itself.
bool Enclosed(Window window);

// Asks for the frame of `window`, which has north-west gravity, to have its
// corner at `x`, `y` (the window system's pixels), along the axes given: a
// request that names no y leaves a window manager nothing to keep inside the
// free area along it. With `size`, the window is asked for that size too
// (the window system's pixels); with a size alone, it stays where it is.
void MoveFrame(Window window, std::optional<int> x, std::optional<int> y, std::optional<QSize> size = {});

// What of `area` (the window system's pixels) is free for windows: less the
// strips the docks of the desktop reserve across it (_NET_WM_STRUT_PARTIAL
// or _NET_WM_STRUT), and inside the window manager's work area of the
// current desktop (_NET_WORKAREA) where that crosses it.
QRect FreeArea(const QRect& area);

// Whether the window manager has let go of `window`: it has no WM_STATE, or
// one of Withdrawn. True where nothing can be asked.
bool Withdrawn(Window window);

// Whether `event` tells that the WM_STATE of `window` changed.
bool StateChanged(const void* event, Window window);

}  // namespace x11
