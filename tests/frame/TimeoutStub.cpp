// Stands in for the system's timeout command, which Wine lacks: appends its arguments to the file named by
// FRAME_TIMEOUT_LOG (when set) and waits the number of seconds given after /t.
#include <windows.h>

#include <cwchar>
#include <string>

#include "libs/common/CUniqueHandle.h"
#include "libs/common/TextCodec.h"

int wmain(int argc, wchar_t** argv) {
    std::wstring line;
    int seconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) { line += L' '; }
        line += argv[i];
        if (_wcsicmp(argv[i], L"/t") == 0 && i + 1 < argc) { seconds = _wtoi(argv[i + 1]); }
    }
    wchar_t log[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"FRAME_TIMEOUT_LOG", log, MAX_PATH) > 0) {
        CUniqueHandle file(::CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            line += L"\r\n";
            const std::string bytes = ToNarrow(line, CP_UTF8);
            DWORD written = 0;
            ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        }
    }
    ::Sleep(static_cast<DWORD>(seconds) * 1000);
    return 0;
}
