#pragma once
// CDrawStateInfoStatic: a static that draws its text over a piece of its dialog's background picture and is
// repainted by a small refresh thread of its own, so that text handed to it shows without a repaint request.
#include <windows.h>
#include <gdiplus.h>

#include <string>

#include "framework/CStatic.h"
#include "framework/GdiObjects.h"

class CDrawStateInfoStatic : public CStatic {
public:
    static constexpr DWORD kFirstRefreshDelayMs = 500;
    static constexpr DWORD kRefreshPeriodMs = 600;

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
    // Borrowed: the owner keeps the picture alive while the control can paint.
    void SetBackImage(Gdiplus::Image* image) { m_backImage = image; }
    void SetSourceRect(const RECT& rect) { m_sourceRect = rect; }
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
    CBrush m_backBrush;
    CRect m_clientRect;
    CFont m_font;
    COLORREF m_textColor = RGB(0, 0, 0);
    int m_mode = 0;
    Gdiplus::Image* m_backImage = nullptr;
    CRect m_sourceRect;
    std::wstring m_text;
};
