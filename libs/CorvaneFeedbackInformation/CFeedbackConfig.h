#pragma once
// The library's settings, read from CorvaneFeedbackInformation.ini beside the DLL. Only a test build also
// honours a file named by the environment variable CORVANE_FEEDBACK_INI: the environment comes from the
// user's registry (HKCU\Environment), which anything the user runs may change. Every setting is optional;
// see the sample INI for the keys.
#include <string>

class CFeedbackConfig {
public:
    // False only when a settings file exists (or is named) but cannot be read.
    static bool Load(CFeedbackConfig& config);

    std::wstring infoText[6];   // the six strings handed to the program ([1] agreement, [3] more tools)
    std::wstring feedbackPage;  // opened by FeedbackQuestion with the tool id and version as query parameters
    std::wstring downloadPage;  // opened by OpenToolDownUrl
    std::wstring updateManifest;  // file path (relative to the DLL's folder) or http(s) address
    std::wstring recordEndpoint;  // http(s) address that takes feedback records by POST

    // Folder of the DLL, with a trailing backslash.
    static std::wstring LibraryFolder();
    // A path that names a file on another machine (\\server\share\..., also written with forward slashes
    // or in the \\?\UNC\ form): opening it would send the user's credentials to that server. Neither the
    // settings nor the update manifest are read from such a path.
    static bool IsNetworkPath(const std::wstring& path);
};
