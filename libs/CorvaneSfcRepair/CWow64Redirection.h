#pragma once
// File-system redirection of a 32-bit process on 64-bit Windows, switched off only around the calls that must
// see the native system folder: a thread left without redirection cannot load 32-bit system DLLs.
#include <windows.h>

class CWow64Redirection {
public:
    // Switches redirection off on the calling thread when `wanted` and the process is redirected at all.
    explicit CWow64Redirection(bool wanted);
    ~CWow64Redirection();
    CWow64Redirection(const CWow64Redirection&) = delete;
    CWow64Redirection& operator=(const CWow64Redirection&) = delete;

    // True when the calling thread now sees the native system folder.
    bool Native() const { return m_native; }

    // True when the process is a 32-bit one on 64-bit Windows.
    static bool ProcessIsRedirected();

private:
    void* m_oldValue = nullptr;
    bool m_disabled = false;
    bool m_native = false;
};
