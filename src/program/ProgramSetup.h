#pragma once
// The program's start-up wiring: every library's registrations, openers
// and hooks, in the order the program needs them. main() runs it before
// the main window; tests run the same to see that nothing is left unset.

class TProgramSetup {
public:
    TProgramSetup() = delete;
    static void Install();
};
