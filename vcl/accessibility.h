#pragma once
// What a screen reader is told of a form: a window, not a plain panel, whose
// children are its controls but for those whose layout marks them
//   Decorative   true: left out of what a screen reader reads (a row of
//                hyphens drawn as a frame, say).
// The main form is a window; every other form (a box, a page opened from the
// main form) is a dialog, which a screen reader reads out as it opens: its
// title, then its text, the labels that name no control in reading order
// (its description). Each of those labels is a paragraph of that text.
//
// A box's text is read whole, as one run of text, and what a screen reader
// writes into it keeps to what the person may do: nothing in a read-only
// box, nothing longer than a box holds.
//
// A screen reader hears what the window shows after a click through
// Announce, without the focus moving.

#include <string>

class QWidget;

// Installs the description above for every form of the layer; once is enough.
void InstallFormAccessibility();

// Has a screen reader say `message` and then `detail` (either may be empty)
// as a notification of `form`, now, wherever the focus is. Each call is
// heard, the same words again included; with nothing to say, nothing is.
void Announce(QWidget* form, const std::string& message, const std::string& detail = {});
