// Preloaded into Debian's XFOIL for the tests: XFOIL turns on floating-point traps at start and then dies
// with its graphics switched off. An empty stand-in for the runtime call that sets the traps lets it run
// headless.
extern "C" void _gfortran_set_fpe(int) {}
