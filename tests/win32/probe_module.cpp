// A module for the loader tests to find beside the test program.
extern "C" __declspec(dllexport) int ProbeAnswer() { return 42; }
