#pragma once
// Starts programs and opens web pages with the rights of the user's desktop shell, never with this process's
// own token: the tool runs as administrator, and a browser or a helper started with that token would carry
// the administrator's rights into whatever the user's own settings (HKCU) or files make it run.
#include <string>

class CUnelevatedLauncher {
public:
    // Opens an ordinary web address (see WebAddress.h) in the user's browser through the desktop shell, which
    // starts the browser as it starts any program of the user. False when the address is refused or no shell
    // took it; an elevated process then opens nothing.
    static bool OpenWebAddress(const std::wstring& address);

    // Starts `program` (a full path) hidden, with `parameters`, in `currentFolder`, with the desktop shell's
    // token and this process's environment plus NoDefaultCurrentDirectoryInExePath. False when no shell
    // token can be had; then nothing is started. A process that is not elevated starts it with its own token,
    // which is the user's anyway.
    static bool StartHidden(const std::wstring& program, const std::wstring& parameters,
                            const std::wstring& currentFolder);

    // Whether this process's token is elevated.
    static bool IsElevated();
};
