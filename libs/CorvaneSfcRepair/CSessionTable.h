#pragma once
// Maps the library's console handles, small non-zero numbers, to their sessions.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>

class CConsoleSession;

class CSessionTable {
public:
    static CSessionTable& Instance();

    // 0 when the session could not be registered.
    uint32_t Add(std::shared_ptr<CConsoleSession> session);
    std::shared_ptr<CConsoleSession> Find(uint32_t handle);
    std::shared_ptr<CConsoleSession> Remove(uint32_t handle);

private:
    CSessionTable() = default;

    SRWLOCK m_lock = SRWLOCK_INIT;
    std::map<uint32_t, std::shared_ptr<CConsoleSession>> m_sessions;
    uint32_t m_last = 0;
};
