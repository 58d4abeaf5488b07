#pragma once
// GDI+ started at its first use instead of at the program's start: a window pair at the design size shows
// its pictures 1:1 without it, so the usage agreement and the main window come up without GDI+ at 96 dpi.
// Scaled pictures, the overlay's caption and scaled frame shadows start it.

// Starts GDI+ once for the process (later calls only answer). False when it cannot start.
bool EnsureGdiplus();
// Shuts down what EnsureGdiplus started; called once at the program's end, after the last window.
void ShutdownGdiplusOnDemand();
