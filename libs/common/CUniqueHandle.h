#pragma once
// The owners of the system's handles, one per kind: a kernel handle (CUniqueHandle), a held mutex
// (CMutexGuard), an open registry key (CUniqueKey) and a loaded module (CUniqueModule). Every layer, both
// libraries and the tools use these and nothing else.
// One meaning of empty: a kernel handle is "none" whether an API reported it as null or as
// INVALID_HANDLE_VALUE, so every owner is tested the same way (operator bool) whichever API filled it.
#include <windows.h>

#include <utility>

class CUniqueHandle {
public:
    CUniqueHandle() = default;
    explicit CUniqueHandle(HANDLE handle) : m_handle(Normalise(handle)) {}
    ~CUniqueHandle() { Reset(); }
    CUniqueHandle(const CUniqueHandle&) = delete;
    CUniqueHandle& operator=(const CUniqueHandle&) = delete;
    CUniqueHandle(CUniqueHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    CUniqueHandle& operator=(CUniqueHandle&& other) noexcept {
        if (this != &other) { Reset(std::exchange(other.m_handle, nullptr)); }
        return *this;
    }

    HANDLE Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void Reset(HANDLE handle = nullptr) {
        if (m_handle) { CloseHandle(m_handle); }
        m_handle = Normalise(handle);
    }
    HANDLE Release() { return std::exchange(m_handle, nullptr); }

private:
    // CreateFile reports failure with INVALID_HANDLE_VALUE, most others with null; keep one empty value.
    static HANDLE Normalise(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? nullptr : handle; }

    HANDLE m_handle = nullptr;
};

// Holds a mutex for a scope; an abandoned mutex (its owner died) is ours all the same.
class CMutexGuard {
public:
    CMutexGuard(HANDLE mutex, DWORD waitMs) : m_mutex(mutex) {
        DWORD result = mutex ? WaitForSingleObject(mutex, waitMs) : WAIT_FAILED;
        m_held = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    ~CMutexGuard() {
        if (m_held) { ReleaseMutex(m_mutex); }
    }
    CMutexGuard(const CMutexGuard&) = delete;
    CMutexGuard& operator=(const CMutexGuard&) = delete;
    bool Held() const { return m_held; }

private:
    HANDLE m_mutex;
    bool m_held = false;
};

// Owns one open registry key (RegCloseKey); filled through Receive() by RegOpenKeyExW and its kin.
class CUniqueKey {
public:
    CUniqueKey() = default;
    ~CUniqueKey() { Reset(); }
    CUniqueKey(const CUniqueKey&) = delete;
    CUniqueKey& operator=(const CUniqueKey&) = delete;

    HKEY Get() const { return m_key; }
    explicit operator bool() const { return m_key != nullptr; }
    // Closes the key held so far and hands out the place the next one is written to.
    HKEY* Receive() {
        Reset();
        return &m_key;
    }
    void Reset() {
        if (HKEY key = std::exchange(m_key, nullptr)) { RegCloseKey(key); }
    }

private:
    HKEY m_key = nullptr;
};

// Owns one reference to a loaded module (FreeLibrary).
class CUniqueModule {
public:
    CUniqueModule() = default;
    explicit CUniqueModule(HMODULE module) : m_module(module) {}
    ~CUniqueModule() { Reset(); }
    CUniqueModule(const CUniqueModule&) = delete;
    CUniqueModule& operator=(const CUniqueModule&) = delete;

    HMODULE Get() const { return m_module; }
    explicit operator bool() const { return m_module != nullptr; }
    void Reset(HMODULE module = nullptr) {
        if (HMODULE old = std::exchange(m_module, module)) { FreeLibrary(old); }
    }
    HMODULE Release() { return std::exchange(m_module, nullptr); }

private:
    HMODULE m_module = nullptr;
};
