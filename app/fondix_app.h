#pragma once

#include "app.h"

namespace fondix {

// The application object (Part 4.1): it runs the main dialog once, modally, and ends the program
// when the dialog closes. Part 4.1 adds the language packs, the profile and the restart here.
class CFondixApp : public platform::CWinApp {
public:
    // Creates the main dialog, runs it modally and gives false: the program ends with the dialog.
    bool InitInstance() override;
};

} // namespace fondix
