#pragma once
// CFeedbackLibrarySender: sends the repair result record through the feedback library binding.
#include "repair/IFeedbackSender.h"

class CFeedbackLibrary;

class CFeedbackLibrarySender : public IFeedbackSender {
public:
    explicit CFeedbackLibrarySender(CFeedbackLibrary& library) : m_library(library) {}

    void CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                            const wchar_t* timeText, const wchar_t* deviceText) override;

private:
    CFeedbackLibrary& m_library;
};
