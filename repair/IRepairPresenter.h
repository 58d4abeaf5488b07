#pragma once
// IRepairPresenter: the windows the repair workflow opens, the prompt (CPromptDlg) and the execute prompt
// overlay (CExecutePromptDlg); the dialogs provide the real one.
#include <memory>
#include <string>

#include "repair/IExecuteOverlay.h"

// Prompt kind of every repair result: one Confirm button (kinds: 1 Yes, 2 Yes and No, 3 Confirm, 4 Confirm
// and Cancel).
inline constexpr int kRepairPromptKind = 3;

class IRepairPresenter {
public:
    virtual ~IRepairPresenter() = default;

    // Makes a prompt without parent, sets the scale factor, SetText(text), SetKind(kind), and shows it
    // modally on the calling thread, which may be any thread (the repair results are shown on the monitor
    // thread and on the console's output thread, on top of the overlay). Returns when the prompt is closed;
    // its result is not used.
    virtual void ShowPrompt(float scale, const std::wstring& text, int kind) = 0;
    // The program is closing: ends every prompt open now (as its close cross would) and makes every later
    // ShowPrompt return at once, so that no thread of the repair stays in a prompt's loop. Any thread.
    virtual void EndPrompts() = 0;
    // Makes the overlay object of a new run, without a window yet (see IExecuteOverlay).
    virtual std::unique_ptr<IExecuteOverlay> CreateOverlay() = 0;
};
