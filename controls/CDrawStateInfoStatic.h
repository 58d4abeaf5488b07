#pragma once
// CDrawStateInfoStatic: a static that draws its text over a piece of its dialog's background picture and is
// repainted by a small refresh thread of its own, so that text handed to it shows without a repaint request.
#include <windows.h>

#include <memory>
#include <string>

#include "controls/CFittedPicture.h"
#include "controls/CPicture.h"

#include "framework/CStatic.h"
#include "framework/GdiObjects.h"

class CDrawStateInfoStatic : public CStatic {
public:
    static constexpr DWORD kFirstRefreshDelayMs = 500;
    static constexpr DWORD kRefreshPeriodMs = 600;

    // Layout modes of the text (SetMode); any other value draws as kSingleLineLeft.
    enum LayoutMode : int {
        kSingleLineLeft = 1,
        kSingleLineCentred = 2,
        kSingleLineRight = 3,
        kWrappedLeft = 4,
        kWrappedCentred = 5,
        kWrappedRight = 6,
    };

    // DrawTextW flags for a layout mode (unknown modes draw as mode 1).
    static UINT FormatForMode(int mode);

    // What a refresh thread does to the world: wait, look whether its window still exists, invalidate it.
    // A thread holds only its control's window handle, never the control object.
    class RefreshPort {
    public:
        virtual ~RefreshPort() = default;
        virtual void Wait(DWORD ms) = 0;
        virtual bool WindowExists() = 0;
        virtual void InvalidateWindow() = 0;
    };
    // The body of a refresh thread: wait, then invalidate the window every period until the refresh is
    // stopped or the window is gone. `generation` is the stop count when the thread was started: a thread
    // outlived by a StopRefresh ends even when a newer instance has cleared the stop flag since.
    static void RunRefreshLoop(RefreshPort& port, unsigned generation);
    // Refresh threads started and not yet ended, in the whole process.
    static int LiveRefreshThreads();
    // The process-wide stop flag, and the number of StopRefresh calls so far.
    static bool IsRefreshStopped();
    static unsigned RefreshGeneration();

    // Clears the process-wide stop flag.
    CDrawStateInfoStatic();
    ~CDrawStateInfoStatic() override;

    // Creates the control's own copy of its parent's font (called once by the owner).
    void InitFontFromParent();
    // The piece `source` (in the picture's pixels) of the dialog's background picture, drawn scaled into the
    // whole control under the text. The picture is shared with the dialog; nullptr: no picture.
    void SetBackImage(std::shared_ptr<const CPicture> picture, const RECT& source);
    // Stores the colour and repaints.
    void SetTextColor(COLORREF color);
    void SetMode(int mode) { m_mode = mode; }
    // Replaces the text; the refresh thread shows it at its next wake-up.
    void SetText(const std::wstring& text) { m_text = text; }
    const std::wstring& GetText() const { return m_text; }

    // Starts one refresh thread for this control; only the window handle goes to the thread.
    void StartRefresh();
    // Ends the refresh threads of every instance (each at its next wake-up) and repaints this control.
    void StopRefresh();

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();

private:
    COLORREF m_backColor = RGB(255, 255, 255);
    CBrush m_backBrush;
    CRect m_clientRect;
    CFont m_font;
    COLORREF m_textColor = RGB(0, 0, 0);
    int m_mode = 0;
    CFittedPicture m_backImage;
    std::wstring m_text;
};
