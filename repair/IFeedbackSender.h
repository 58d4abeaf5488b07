#pragma once
// IFeedbackSender: where the repair result record goes; the feedback library binding's CustomerFeedbackEx.

class IFeedbackSender {
public:
    virtual ~IFeedbackSender() = default;

    // Called on the monitor thread; may take a few seconds. Its result is not used.
    virtual void CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                    const wchar_t* timeText, const wchar_t* deviceText) = 0;
};
