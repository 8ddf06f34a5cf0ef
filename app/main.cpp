// Fondix64: the window program. It takes no command-line arguments.
#include "fondix_app.h"

namespace {

// The program's one global object.
fondix::CFondixApp TheApp;

} // namespace

int main(int argc, char** argv) {
    // Qt reads options of its own from the command line (-platform, -reverse, -style, ...). The
    // program takes none: Qt is shown the program's name alone.
    char* nameOnly[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    int count = argc > 0 ? 1 : 0;
    return TheApp.Run(count, nameOnly);
}
