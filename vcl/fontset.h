#pragma once
// The installed fonts this process draws from. Qt registers every font the
// system's font configuration lists at the first use of a font, and matches
// each face it opens against all of them again: with a few thousand fonts
// installed that is most of a start-up. The process is given a font
// configuration of its own instead, the system's rules with the fonts that
// can be drawn in here: every face of the families it names, and for the
// families that draw text of any script, each face that text falls back to,
// in the order the system's configuration prefers them, so that a character
// is drawn in the face it would be drawn in with every installed font. Other
// families draw their own faces as before; a character they lack falls back
// to one of the kept faces, which may be another than with every font.
// Nothing outside this process sees the narrower configuration: the
// system's configuration and caches are read as any program reads them.

#include <string>
#include <utility>
#include <vector>

// How many fonts this process draws from, of how many are installed; both 0
// when nothing changed.
struct TFontCount {
    int kept = 0;
    int installed = 0;
};

// Narrows this process's fonts; to be called before its first text is
// measured or drawn. `standIns` are the families a program's layouts name,
// each with the family drawn in its place where the system lacks it: all
// their faces stay. `anyText` are the layout families that draw text of any
// script (what the person types or pastes, and what a message quotes of
// it); upright and italic, and the toolkit's default font upright, each
// character is drawn in them where it would be with every installed font.
// On a system without fontconfig, or whose configuration cannot be read,
// nothing changes.
TFontCount NarrowInstalledFonts(const std::vector<std::pair<std::string, std::string>>& standIns,
                                const std::vector<std::string>& anyText);
