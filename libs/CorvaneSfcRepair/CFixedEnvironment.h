#pragma once
// The environment of every command the console runs, made by the library from what the system itself says,
// never from this process's environment: that one is built from the user's variables (HKCU\Environment), so a
// user's PATH or PATHEXT would choose which program runs with administrator rights, and a user's TEMP would
// give the servicing tools, which copy and load DLLs there, a folder the user can write to.
#include <string>
#include <vector>

class CFixedEnvironment {
public:
    // What the system says, gathered by FromSystem(); an empty value leaves its variable out.
    struct Facts {
        std::wstring windowsFolder;  // C:\Windows
        std::wstring systemFolder;   // C:\Windows\System32 as the started programs see it
        std::wstring computerName;
        std::wstring userName;
        std::wstring userProfile;
        std::wstring programData;
        std::wstring publicFolder;
        std::wstring programFiles;
        std::wstring programFilesX86;  // only on 64-bit Windows
        std::wstring programW6432;     // only on 64-bit Windows
        std::wstring commonProgramFiles;
        std::wstring commonProgramFilesX86;
        std::wstring commonProgramW6432;
        unsigned processors = 0;
        std::wstring processorArchitecture;  // AMD64, x86, ARM64
        std::wstring processorIdentifier;
        std::wstring processorLevel;
        std::wstring processorRevision;
    };

    // The variables, "Name=value" each, sorted by name without regard to case, as Windows keeps them.
    static std::vector<std::wstring> Variables(const Facts& facts);
    // The same as a block for CreateProcessW with CREATE_UNICODE_ENVIRONMENT (double NUL at its end).
    static std::vector<wchar_t> Block(const Facts& facts);

    // `text` with %SystemDrive% and %SystemRoot% replaced (the only variables the system's own registry
    // values use); empty when anything else would need expanding.
    static std::wstring ExpandSystemPath(const std::wstring& text, const std::wstring& windowsFolder);

    // The facts of this machine and this process's user, from system calls and from HKLM (which only
    // administrators may change).
    static Facts FromSystem();
};
