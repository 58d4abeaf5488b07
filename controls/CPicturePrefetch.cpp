/*
 * Decodes a list of pictures ahead on one thread, started by the constructor, and forgets them
 * again in the destructor.
 */
#include "controls/CPicturePrefetch.h"

#include <utility>

#include "controls/PngPicture.h"
#include "libs/common/ThreadName.h"
#include "libs/common/StartupMark.h"

CPicturePrefetch::CPicturePrefetch(std::vector<UINT> ids) : m_ids(std::move(ids)) {
    m_thread.Reset(::CreateThread(nullptr, 0, &CPicturePrefetch::DecodeAll, this, 0, nullptr));
}

CPicturePrefetch::~CPicturePrefetch() {
    // Must come first: the thread reads m_ids through this object, and no decode may still be
    // running when the ids are forgotten.
    Wait();
    for (UINT id : m_ids) ForgetPngPictureAhead(id);
}

void CPicturePrefetch::Wait() {
    // Bounded: a handful of decodes from memory, nothing that waits for anything else.
    if (m_thread) ::WaitForSingleObject(m_thread.Get(), INFINITE);
}

DWORD WINAPI CPicturePrefetch::DecodeAll(void* prefetch) {
    NameCurrentThread(L"picture prefetch");
    StartupMark("prefetch started");
    for (UINT id : static_cast<const CPicturePrefetch*>(prefetch)->m_ids) DecodePngPictureAhead(id);
    StartupMark("prefetch done");
    return 0;
}
