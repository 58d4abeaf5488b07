#pragma once
// CFeedbackLibrary: the program's binding to the maker's feedback library, loaded at run time from the
// program's own folder. One process-wide object (g_feedbackLibrary) holds the module and the eleven entry
// points; destroying it does not free the library (Unload does, when the main panel goes away).
#include <windows.h>

#include <string>

#include "libs/CorvaneFeedbackInformation/CorvaneFeedbackInformation.h"

class CFeedbackLibrary {
public:
    CFeedbackLibrary() = default;
    CFeedbackLibrary(const CFeedbackLibrary&) = delete;
    CFeedbackLibrary& operator=(const CFeedbackLibrary&) = delete;

    // Loads CorvaneFeedbackInformation.dll from the folder of the program's executable and resolves the
    // entry points in their fixed order; false at the first one that is missing (also when nothing loaded).
    bool Load();
    // The same from an explicit path (tests).
    bool LoadFrom(const std::wstring& dllPath);
    // Frees the library if one is held and forgets the entry points.
    void Unload();
    bool IsLoaded() const { return m_module != nullptr; }

    // Entry points, callable like functions once Load succeeded: g_feedbackLibrary.GetToolIsNewVersion(...).
    PFN_InitFreedbackDll InitFreedbackDll = nullptr;
    PFN_FeedbackQuestion FeedbackQuestion = nullptr;
    PFN_OpenUrl OpenUrl = nullptr;
    PFN_GetInterNetState GetInterNetState = nullptr;
    PFN_CustomerFeedback CustomerFeedback = nullptr;
    PFN_CustomerFeedbackEx CustomerFeedbackEx = nullptr;
    PFN_WriteCustomerFeedbackInfoFile WriteCustomerFeedbackInfoFile = nullptr;
    PFN_GetToolIsNewVersion GetToolIsNewVersion = nullptr;
    PFN_GetToolIsNewVersionDown GetToolIsNewVersionDown = nullptr;
    PFN_OpenToolDownUrl OpenToolDownUrl = nullptr;
    PFN_OpenUseAgreementUrl OpenUseAgreementUrl = nullptr;

    // The folder of the program's executable, without a trailing backslash.
    static std::wstring ProgramFolder();

private:
    void ClearEntryPoints();

    HMODULE m_module = nullptr;
};

// The process-wide binding.
extern CFeedbackLibrary g_feedbackLibrary;

// The process-wide FeedbackInfo record: created by the agreement before the library is loaded, filled by
// InitFreedbackDll, released (and this pointer cleared) when the main panel is destroyed.
extern FeedbackInfo* g_feedbackInfo;
