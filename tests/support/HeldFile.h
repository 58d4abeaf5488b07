#pragma once
// Reads a file that its writer may hold for itself for a moment: a file moved over another is held without
// sharing until its writer closes it, and a deleted file lingers (delete-pending) until then. A read that
// finds the file held is tried again instead of taking it for an empty or absent file; a test that did so
// could act on a state the writer had not reached.
#include <windows.h>

#include <string>

#include "libs/common/CUniqueHandle.h"

namespace test_support {

// The file's bytes; empty when it is absent, or still held after `patienceMs`.
inline std::string ReadFileWhenFree(const std::wstring& path, DWORD patienceMs = 5000) {
    constexpr DWORD kPauseMs = 10;
    for (DWORD waited = 0;; waited += kPauseMs) {
        CUniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            std::string text;
            char buffer[4096];
            DWORD got = 0;
            while (::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
                text.append(buffer, got);
            }
            return text;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || waited >= patienceMs) {
            return {};
        }
        ::Sleep(kPauseMs);
    }
}

}  // namespace test_support
