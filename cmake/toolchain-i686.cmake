# Cross-compiles for 32-bit Windows with mingw-w64 (posix threads). This is the release build; it cannot run on these machines.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
