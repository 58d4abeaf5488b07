/* A DLL that someone else put beside the program under the name of a system DLL (winhttp.dll). It exports
 * nothing; when it is loaded it notes the process in the file named by RZ_E2E_PLANTED_LOG. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH];
        DWORD length = GetEnvironmentVariableW(L"RZ_E2E_PLANTED_LOG", path, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
            if (file != INVALID_HANDLE_VALUE) {
                char line[32];
                DWORD written = 0;
                int n = wsprintfA(line, "loaded in %lu\r\n", GetCurrentProcessId());
                WriteFile(file, line, (DWORD)n, &written, NULL);
                CloseHandle(file);
            }
        }
    }
    return TRUE;
}
