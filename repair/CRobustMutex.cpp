#include "repair/CRobustMutex.h"

CRobustMutex::CRobustMutex() : m_mutex(::CreateMutexW(nullptr, FALSE, nullptr)) {}

CRobustMutex::Guard CRobustMutex::Lock() const {
    // An abandoned mutex is owned by the caller all the same. The data it guards is kept valid under any cut
    // by its writers (see CProgressState), so there is nothing to repair.
    const DWORD result = ::WaitForSingleObject(m_mutex.Get(), INFINITE);
    const bool owned = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return Guard(owned ? m_mutex.Get() : nullptr);
}

CRobustMutex::Guard::~Guard() {
    if (m_mutex != nullptr) { ::ReleaseMutex(m_mutex); }
}
