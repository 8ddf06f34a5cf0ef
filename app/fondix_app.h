#pragma once

#include "app.h"
#include "shell_state.h"

namespace fondix {

// The application object: it finds the help document and the language packs beside the
// executable, reads the stored language choice, makes the matching pack the resource source,
// runs the main dialog once, modally, and, when a language switch was confirmed and stored there,
// starts the program again. The members of ShellState are its own.
class CFondixApp : public platform::CWinApp, public ShellState {
public:
    // Start-up, the modal run of the main dialog and the restart; gives false, so that the
    // program ends with the dialog. ExecutablePath may be set beforehand (tests); it defaults
    // to the running executable's full path.
    bool InitInstance() override;
};

} // namespace fondix
