// The program's DLL search is restricted before any other code of the program runs: this object is
// constructed first of all static objects (the lowest priority number there is for user code).
#include "libs/common/StartupMark.h"
#include "process/DllSearch.h"

namespace {

struct DllSearchAtStart {
    DllSearchAtStart() {
        StartupMark("loaded");
        app::RestrictDllSearch();
    }
};

DllSearchAtStart g_dllSearchAtStart __attribute__((init_priority(101)));

}  // namespace
