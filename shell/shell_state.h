#pragma once

#include <QString>

namespace fondix {

// What the application found at start-up and what a language switch in the main dialog hands
// back to it. The application object carries these members; the dialog reads the found-flags and
// the language in force, and a confirmed switch writes the new code and asks for a restart.
struct ShellState {
    // The help document was found beside the executable at start-up.
    bool HelpFileFound = false;
    // The English and the simplified-Chinese packs were found beside the executable.
    bool EnuPackFound = false;
    bool ChsPackFound = false;
    // The language in force: empty for Japanese, "ENU" or "CHS" with the stored letter case.
    // Every comparison with it ignores letter case.
    QString LanguageCode;
    // Set by a confirmed language switch; read once, after the main dialog has closed.
    bool RestartRequested = false;
    // The executable's full path: the help document and the packs lie beside it, and a restart
    // starts it again.
    QString ExecutablePath;
};

} // namespace fondix
