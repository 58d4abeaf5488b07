/* A feedback library that lacks its last entry point, OpenUseAgreementUrl: the binding must refuse it. */
#include <wchar.h>

int __cdecl InitFreedbackDll(void* info) { return info != 0; }
int __cdecl FeedbackQuestion(const wchar_t* toolId, const wchar_t* version) { return toolId && version; }
int __cdecl OpenUrl(const wchar_t* url) { return url != 0; }
int __cdecl GetInterNetState(void) { return 1; }
int __cdecl CustomerFeedback(const wchar_t* toolId, const wchar_t* version, int answerKind) {
    /* The && chain yields 0 or 1, not answerKind itself: kind 5 gives 1, while kind 0 gives 0 just
       as a null pointer does. */
    return toolId && version && answerKind;
}
int __cdecl CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                               const wchar_t* timeText, const wchar_t* deviceText) {
    return toolId && version && answerKind && timeText && deviceText;
}
int __cdecl WriteCustomerFeedbackInfoFile(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                          const wchar_t* timeText, const wchar_t* deviceText) {
    /* No file is written; 1 means only that all five arguments were nonzero. */
    return toolId && version && answerKind && timeText && deviceText;
}
int __cdecl GetToolIsNewVersion(const wchar_t* toolId, const wchar_t* version) {
    /* && binds tighter than ?:, so one null pointer is enough for 0. */
    return toolId && version ? 3 : 0;
}
int __cdecl GetToolIsNewVersionDown(const wchar_t* toolId, const wchar_t* version) {
    return toolId && version ? 3 : 0;
}
int __cdecl OpenToolDownUrl(void) { return 1; }
