#pragma once
// Starting the toolkit: what a program tells the layer about itself, and
// the making of the toolkit's application object. Why a start opened no
// display is startdiagnosis.h.

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QApplication;

// What a program tells the layer about itself before the toolkit starts.
struct TProgramInfo {
    // The name the toolkit knows the program by, and the one its messages start with.
    std::string name = "application";
    // Qt resource path of the application icon; empty for none.
    std::string icon;
    // The icon's picture format ("xpm", "png"), for a path without a file
    // suffix: told nothing, Qt loads every picture plugin it has to find one
    // that reads the file.
    std::string iconFormat;
    // The id of the program's desktop entry (its file name without
    // ".desktop"), by which a desktop matches the windows to their launcher.
    std::string desktopFileName;
    // Font families the layouts name, each with the family drawn in its place
    // where a system lacks it. A system that has the named family draws it.
    std::vector<std::pair<std::string, std::string>> fontStandIns;
    // Printed after the layer's own line when there is no graphical session.
    std::string noDisplayHint;
};

// Makes the toolkit's application object, given only the program's name,
// never the user's arguments. Ends the process with a message and exit code
// 1 when there is no graphical session, when no display it names can be
// opened, or when the platform plugin asked for is not installed; the
// message names what was tried and why it failed.
std::unique_ptr<QApplication> StartToolkit(const TProgramInfo& program);
