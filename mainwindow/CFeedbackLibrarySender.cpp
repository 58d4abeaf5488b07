/*
 * Hands the result record on unchanged to the feedback library object given at construction, which
 * must outlive this sender.
 */
#include "mainwindow/CFeedbackLibrarySender.h"

#include "feedback/CFeedbackLibrary.h"

void CFeedbackLibrarySender::CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                                const wchar_t* timeText, const wchar_t* deviceText) {
    m_library.CustomerFeedbackEx(toolId, version, answerKind, timeText, deviceText);
}
