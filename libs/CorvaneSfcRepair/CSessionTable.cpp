#include "libs/CorvaneSfcRepair/CSessionTable.h"

CSessionTable& CSessionTable::Instance() {
    // Never destroyed: reader threads may still run while the library is being detached at process exit.
    static CSessionTable* table = new CSessionTable();
    return *table;
}

uint32_t CSessionTable::Add(std::shared_ptr<CConsoleSession> session) {
    AcquireSRWLockExclusive(&m_lock);
    uint32_t handle = 0;
    // Numbers are not reused soon, so a handle kept after Close finds nothing instead of a stranger's
    // session.
    for (uint32_t tries = 0; tries < 1000 && handle == 0; ++tries) {
        uint32_t candidate = ++m_last;
        if (candidate != 0 && m_sessions.find(candidate) == m_sessions.end()) { handle = candidate; }
    }
    if (handle != 0) { m_sessions.emplace(handle, std::move(session)); }
    ReleaseSRWLockExclusive(&m_lock);
    return handle;
}

std::shared_ptr<CConsoleSession> CSessionTable::Find(uint32_t handle) {
    AcquireSRWLockShared(&m_lock);
    auto it = m_sessions.find(handle);
    std::shared_ptr<CConsoleSession> session = it == m_sessions.end() ? nullptr : it->second;
    ReleaseSRWLockShared(&m_lock);
    return session;
}

std::shared_ptr<CConsoleSession> CSessionTable::Remove(uint32_t handle) {
    AcquireSRWLockExclusive(&m_lock);
    std::shared_ptr<CConsoleSession> session;
    auto it = m_sessions.find(handle);
    if (it != m_sessions.end()) {
        session = std::move(it->second);
        m_sessions.erase(it);
    }
    ReleaseSRWLockExclusive(&m_lock);
    return session;
}
