/* CorvaneFeedbackInformation.dll: addresses, version check and feedback records of the maker's tools.
 * Loaded at run time from the program's folder. C ABI, __cdecl, undecorated names; no exception leaves it. */
#ifndef CORVANE_FEEDBACK_INFORMATION_H
#define CORVANE_FEEDBACK_INFORMATION_H

#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* [1] agreement address, [3] more-tools address; the others are the library's own. */
typedef struct FeedbackInfo {
    wchar_t text[6][1024];
} FeedbackInfo;

typedef int(__cdecl* PFN_InitFreedbackDll)(FeedbackInfo* info); /* 0: failure */
typedef int(__cdecl* PFN_FeedbackQuestion)(const wchar_t* toolId, const wchar_t* version);
typedef int(__cdecl* PFN_OpenUrl)(const wchar_t* url);
typedef int(__cdecl* PFN_GetInterNetState)(void);
typedef int(__cdecl* PFN_CustomerFeedback)(const wchar_t* toolId, const wchar_t* version, int answerKind);
typedef int(__cdecl* PFN_CustomerFeedbackEx)(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                             const wchar_t* timeText, const wchar_t* deviceText);
typedef int(__cdecl* PFN_WriteCustomerFeedbackInfoFile)(const wchar_t* toolId, const wchar_t* version,
                                                        int answerKind, const wchar_t* timeText,
                                                        const wchar_t* deviceText);
typedef int(__cdecl* PFN_GetToolIsNewVersion)(const wchar_t* toolId, const wchar_t* version); /* 3: newer */
typedef int(__cdecl* PFN_GetToolIsNewVersionDown)(const wchar_t* toolId, const wchar_t* version);
typedef int(__cdecl* PFN_OpenToolDownUrl)(void);
typedef int(__cdecl* PFN_OpenUseAgreementUrl)(void);
/* The address of the last page the library was asked to open and could not (no desktop shell took it),
 * copied with its NUL into buffer and then forgotten; its length, or 0 when there is none or it does not
 * fit. Optional: a program that finds no such entry point shows no address. */
typedef int(__cdecl* PFN_GetUnopenedUrl)(wchar_t* buffer, int capacity);

#ifdef CORVANE_FEEDBACK_BUILD
#define FEEDBACK_API __declspec(dllexport)
int __cdecl InitFreedbackDll(FeedbackInfo* info);
int __cdecl FeedbackQuestion(const wchar_t* toolId, const wchar_t* version);
int __cdecl OpenUrl(const wchar_t* url);
int __cdecl GetInterNetState(void);
int __cdecl CustomerFeedback(const wchar_t* toolId, const wchar_t* version, int answerKind);
int __cdecl CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                               const wchar_t* timeText, const wchar_t* deviceText);
int __cdecl WriteCustomerFeedbackInfoFile(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                          const wchar_t* timeText, const wchar_t* deviceText);
int __cdecl GetToolIsNewVersion(const wchar_t* toolId, const wchar_t* version);
int __cdecl GetToolIsNewVersionDown(const wchar_t* toolId, const wchar_t* version);
int __cdecl OpenToolDownUrl(void);
int __cdecl OpenUseAgreementUrl(void);
int __cdecl GetUnopenedUrl(wchar_t* buffer, int capacity);
#endif

#ifdef __cplusplus
}
#endif
#endif
