/*
 * Moving a handle empties the source, so one owner is left to close it. The destructor and move
 * assignment both go through Reset, which closes the held handle before storing the new value.
 */
#pragma once
// CHandle: owns one kernel handle (CloseHandle); both null and INVALID_HANDLE_VALUE count as empty.
#include <windows.h>
#include <utility>

class CHandle {
public:
    CHandle() = default;
    explicit CHandle(HANDLE handle) : m_handle(handle) {}
    ~CHandle() { Reset(); }
    CHandle(CHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    CHandle& operator=(CHandle&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;

    void Reset(HANDLE handle = nullptr) {
        if (IsValid()) ::CloseHandle(m_handle);
        m_handle = handle;
    }
    // The caller must now close the returned handle; this object is left empty, so its destructor
    // closes nothing.
    HANDLE Release() { return std::exchange(m_handle, nullptr); }
    HANDLE Get() const { return m_handle; }
    bool IsValid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    explicit operator bool() const { return IsValid(); }

private:
    HANDLE m_handle = nullptr;
};
