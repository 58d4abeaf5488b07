// object_counter.dll: loaded into a running program of ours by process_probe, which then runs
// CountGdiObjects on a thread of that program to learn how many GDI objects the program holds. Only needed
// where GetGuiResources answers nothing (Wine): there a GDI handle's low word is its table index, and a
// handle made of the index alone is accepted, so every live object is found by trying each index.
#include <windows.h>

namespace {

constexpr UINT_PTR kLastIndex = 0xFFFF;

}  // namespace

// The number of live GDI objects of this process, or MAXDWORD when handles cannot be found by their index
// here (then GetGuiResources is the way).
extern "C" __declspec(dllexport) DWORD WINAPI CountGdiObjects(void*) {
    HBRUSH probe = CreateSolidBrush(RGB(1, 2, 3));
    if (probe == nullptr) { return MAXDWORD; }
    const bool byIndex =
        GetObjectType(reinterpret_cast<HGDIOBJ>(reinterpret_cast<UINT_PTR>(probe) & kLastIndex)) == OBJ_BRUSH;
    DeleteObject(probe);
    if (!byIndex) { return MAXDWORD; }
    DWORD count = 0;
    for (UINT_PTR index = 1; index <= kLastIndex; ++index) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) { ++count; }
    }
    return count;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

// Kilobytes in use in every heap of this process (busy blocks of HeapWalk).
extern "C" __declspec(dllexport) DWORD WINAPI HeapBusyKilobytes(void*) {
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(256, heaps);
    unsigned long long busy = 0;
    for (DWORD i = 0; i < count && i < 256; ++i) {
        if (!HeapLock(heaps[i])) { continue; }
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) { busy += entry.cbData; }
        }
        HeapUnlock(heaps[i]);
    }
    return static_cast<DWORD>(busy / 1024);
}

// Kilobytes of committed private memory as the Windows side of this process sees it (heaps, stacks, bitmaps
// and sections it made itself; not mapped images).
extern "C" __declspec(dllexport) DWORD WINAPI PrivateCommittedKilobytes(void*) {
    unsigned long long committed = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const BYTE* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) { committed += region.RegionSize; }
        if (region.RegionSize == 0) { break; }
    }
    return static_cast<DWORD>(committed / 1024);
}
