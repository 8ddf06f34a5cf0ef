// Fondix64: the window program. It takes no command-line arguments.
#include "fondix_app.h"

namespace {

// The program's one global object.
fondix::CFondixApp TheApp;

} // namespace

int main(int argc, char** argv) {
    return TheApp.Run(argc, argv);
}
