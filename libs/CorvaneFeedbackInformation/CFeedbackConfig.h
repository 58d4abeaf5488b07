#pragma once
// The library's settings, read from CorvaneFeedbackInformation.ini beside the DLL (or from the file named by
// the environment variable CORVANE_FEEDBACK_INI). Every setting is optional; see the sample INI for the keys.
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
};
