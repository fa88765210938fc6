// The program's own main() under another name, so that a test can run the very program in its
// process (command line, content, subsystems, autosave, loop and teardown as shipped).
#define main GobbleProgramMain
#include "app/main.cpp"  // NOLINT(bugprone-suspicious-include)
