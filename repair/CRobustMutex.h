#pragma once
// CRobustMutex: a lock over a kernel mutex, so that a thread ended forcibly while holding it blocks nobody:
// the next thread to lock it gets it (the system reports the mutex abandoned).
#include <windows.h>

#include "libs/common/CUniqueHandle.h"

class CRobustMutex {
public:
    // Holds the lock from Lock() until destroyed.
    class Guard {
    public:
        Guard(Guard&& other) noexcept : m_mutex(other.m_mutex) { other.m_mutex = nullptr; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        Guard& operator=(Guard&&) = delete;
        ~Guard();

    private:
        friend class CRobustMutex;
        explicit Guard(HANDLE ownedMutex) : m_mutex(ownedMutex) {}
        HANDLE m_mutex;  // null when not owned
    };

    CRobustMutex();
    CRobustMutex(const CRobustMutex&) = delete;
    CRobustMutex& operator=(const CRobustMutex&) = delete;

    [[nodiscard]] Guard Lock() const;

private:
    CUniqueHandle m_mutex;
};
