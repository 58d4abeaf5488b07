#pragma once
// CPicturePrefetch: decodes PNG resources on a thread of its own, in the order given, while the thread that
// made it goes on (making the windows that show them); each picture is handed over at its first request
// (LoadPngPicture). What nobody has asked for when the object goes is let go.
#include <windows.h>

#include <vector>

#include "framework/Handle.h"

class CPicturePrefetch {
public:
    // Starts decoding at once. Should the thread not start, every picture is decoded at its first request.
    explicit CPicturePrefetch(std::vector<UINT> ids);
    // Waits for the thread, then lets go of the pictures nobody took.
    ~CPicturePrefetch();
    CPicturePrefetch(const CPicturePrefetch&) = delete;
    CPicturePrefetch& operator=(const CPicturePrefetch&) = delete;

    // Waits until every picture has been decoded or found missing.
    void Wait();

private:
    static DWORD WINAPI DecodeAll(void* prefetch);

    const std::vector<UINT> m_ids;
    CHandle m_thread;
};
