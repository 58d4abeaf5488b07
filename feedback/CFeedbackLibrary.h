#pragma once
// The program's binding to the feedback library CorvaneFeedbackInformation.dll: its module handle and its
// eleven entry points, loaded at run time from the program's own folder. One process-wide object.
#include <windows.h>

#include <string>

#include "libs/CorvaneFeedbackInformation/CorvaneFeedbackInformation.h"

class CFeedbackLibrary {
public:
    // The process-wide binding. It starts empty; its destruction does not free the library.
    static CFeedbackLibrary& Instance();

    // Loads <program folder>\CorvaneFeedbackInformation.dll and looks up the entry points in their fixed
    // order; false at the first one missing (also when the library did not load). A failed load leaves
    // nothing bound.
    bool Load();
    // The same from another folder (no trailing backslash).
    bool LoadFrom(const std::wstring& folder);
    // Frees the library if one is held.
    void Unload();
    bool IsLoaded() const { return m_module != nullptr; }

    // The entry points. Each returns 0 while nothing is bound.
    int InitFreedbackDll(FeedbackInfo* info) const;
    int FeedbackQuestion(const wchar_t* toolId, const wchar_t* version) const;
    int OpenUrl(const wchar_t* url) const;
    int GetInterNetState() const;
    int CustomerFeedback(const wchar_t* toolId, const wchar_t* version, int answerKind) const;
    int CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                           const wchar_t* timeText, const wchar_t* deviceText) const;
    int WriteCustomerFeedbackInfoFile(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                      const wchar_t* timeText, const wchar_t* deviceText) const;
    int GetToolIsNewVersion(const wchar_t* toolId, const wchar_t* version) const;
    int GetToolIsNewVersionDown(const wchar_t* toolId, const wchar_t* version) const;
    int OpenToolDownUrl() const;
    int OpenUseAgreementUrl() const;
    // The address of the last page the library could not open (GetUnopenedUrl), once; empty when there is
    // none or the library has no such entry point, which it need not have: it is bound beside the eleven.
    std::wstring TakeUnopenedAddress() const;

    // The program's own folder: its path up to the last backslash.
    static std::wstring ProgramFolder();

    CFeedbackLibrary() = default;
    CFeedbackLibrary(const CFeedbackLibrary&) = delete;
    CFeedbackLibrary& operator=(const CFeedbackLibrary&) = delete;

private:
    void Clear();

    // The library's entry points; value-initialised (all null) while nothing is bound.
    struct EntryPoints {
        PFN_InitFreedbackDll initFreedbackDll;
        PFN_FeedbackQuestion feedbackQuestion;
        PFN_OpenUrl openUrl;
        PFN_GetInterNetState getInterNetState;
        PFN_CustomerFeedback customerFeedback;
        PFN_CustomerFeedbackEx customerFeedbackEx;
        PFN_WriteCustomerFeedbackInfoFile writeCustomerFeedbackInfoFile;
        PFN_GetToolIsNewVersion getToolIsNewVersion;
        PFN_GetToolIsNewVersionDown getToolIsNewVersionDown;
        PFN_OpenToolDownUrl openToolDownUrl;
        PFN_OpenUseAgreementUrl openUseAgreementUrl;
        PFN_GetUnopenedUrl getUnopenedUrl;  // optional
    };

    HMODULE m_module = nullptr;
    EntryPoints m_entries{};
};

// The process-wide FeedbackInfo record that the feedback library fills.
// CreateFeedbackInfo makes a new record of six empty strings and publishes it (an earlier one is released);
// GetFeedbackInfo returns it (null when there is none); ReleaseFeedbackInfo deletes it.
FeedbackInfo* CreateFeedbackInfo();
FeedbackInfo* GetFeedbackInfo();
void ReleaseFeedbackInfo();
