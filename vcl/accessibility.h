#pragma once
// What a screen reader is told of a form: a window, not a plain panel, whose
// children are its controls but for those whose layout marks them
//   Decorative   true: left out of what a screen reader reads (a row of
//                hyphens drawn as a frame, say).

// Installs the description above for every form of the layer; once is enough.
void InstallFormAccessibility();
