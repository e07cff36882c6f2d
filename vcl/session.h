#pragma once
// What the toolkit is given of the session before it starts, so that a
// broken session neither hangs the program nor has it make folders:
//
// - A runtime folder only where one is valid. Qt makes the folder that
//   XDG_RUNTIME_DIR names when it does not exist, and, when there is no
//   valid one, a folder of its own in the temporary folder (at the root of
//   the file system when TMPDIR names a folder that does not exist). A
//   folder named that does not exist is not given to the toolkit, and where
//   the toolkit would make one of its own, it is given a temporary folder in
//   which nothing can be made: it then runs without a runtime folder, which
//   the program does not need.
// - The session bus only where it answers. Qt's accessibility bridge waits
//   for the session bus without end; a bus that takes the connection and
//   never answers would keep the first window from opening. The bus is asked
//   once, for at most a second, before the toolkit connects; one that does
//   not answer is not given to the toolkit, and standard error says so once.
//
// Both change only the environment the toolkit reads, and only where the
// session is broken; a working session is left as it is.

#include <string>

// What the program said in the toolkit's place.
struct TSessionGiven {
    // Whether the program said which runtime folder the toolkit has, so that
    // the toolkit's own words about it would only confuse.
    bool runtimeFolderSaid = false;
};

// Call before the toolkit's application object is made; `program` starts
// the program's messages.
TSessionGiven PrepareToolkitSession(const std::string& program);
