#include "controls/CDrawStateInfoStatic.h"

#include <atomic>
#include <memory>
#include <utility>

#include "controls/DrawHelpers.h"
#include "libs/common/CUniqueHandle.h"
#include "libs/common/ThreadName.h"

namespace {

// Shared by every instance. The flag is the one-way stop signal; the generation counts StopRefresh calls so
// that clearing the flag for a new instance cannot revive a thread that a stop has already ended.
std::atomic<bool> g_refreshStopped{false};
std::atomic<unsigned> g_stopGeneration{0};
std::atomic<int> g_liveRefreshThreads{0};

struct RefreshTicket {
    HWND control;
    unsigned generation;
};

bool RefreshEnded(unsigned generation) {
    return g_refreshStopped.load() || g_stopGeneration.load() != generation;
}

class WindowRefreshPort : public CDrawStateInfoStatic::RefreshPort {
public:
    explicit WindowRefreshPort(HWND control) : m_control(control) {}
    void Wait(DWORD ms) override { ::Sleep(ms); }
    // A destroyed window's handle is harmless to these calls.
    bool WindowExists() override { return ::IsWindow(m_control) != FALSE; }
    void InvalidateWindow() override { ::InvalidateRect(m_control, nullptr, TRUE); }

private:
    HWND m_control;
};

DWORD WINAPI RefreshThreadProc(LPVOID parameter) {
    const RefreshTicket ticket = *std::unique_ptr<RefreshTicket>(static_cast<RefreshTicket*>(parameter));
    NameCurrentThread(L"rz-status");
    WindowRefreshPort port(ticket.control);
    CDrawStateInfoStatic::RunRefreshLoop(port, ticket.generation);
    g_liveRefreshThreads.fetch_sub(1);
    return 0;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDrawStateInfoStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on

UINT CDrawStateInfoStatic::FormatForMode(int mode) {
    switch (mode) {
        case 2:
            return DT_SINGLELINE | DT_VCENTER | DT_CENTER;
        case 3:
            return DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
        case 4:
            return DT_WORDBREAK | DT_VCENTER;
        case 5:
            return DT_WORDBREAK | DT_VCENTER | DT_CENTER;
        case 6:
            return DT_WORDBREAK | DT_VCENTER | DT_RIGHT;
        default:
            return DT_SINGLELINE | DT_VCENTER;
    }
}

void CDrawStateInfoStatic::RunRefreshLoop(RefreshPort& port, unsigned generation) {
    port.Wait(kFirstRefreshDelayMs);
    // An owner that never stops the refresh must not leave a thread behind once its window is gone.
    while (!RefreshEnded(generation) && port.WindowExists()) {
        port.InvalidateWindow();
        port.Wait(kRefreshPeriodMs);
    }
}

int CDrawStateInfoStatic::LiveRefreshThreads() { return g_liveRefreshThreads.load(); }

bool CDrawStateInfoStatic::IsRefreshStopped() { return g_refreshStopped.load(); }

unsigned CDrawStateInfoStatic::RefreshGeneration() { return g_stopGeneration.load(); }

CDrawStateInfoStatic::CDrawStateInfoStatic() : m_backBrush(::CreateSolidBrush(m_backColor)) {
    g_refreshStopped.store(false);
}

CDrawStateInfoStatic::~CDrawStateInfoStatic() = default;

void CDrawStateInfoStatic::InitFontFromParent() { m_font = CreateFontFromWindow(GetParent()); }

void CDrawStateInfoStatic::SetBackImage(std::shared_ptr<const CPicture> picture, const RECT& source) {
    m_backImage.Reset(std::move(picture), source);
}

void CDrawStateInfoStatic::SetTextColor(COLORREF color) {
    m_textColor = color;
    if (m_hWnd) { Invalidate(TRUE); }
}

void CDrawStateInfoStatic::StartRefresh() {
    auto ticket = std::make_unique<RefreshTicket>(RefreshTicket{m_hWnd, g_stopGeneration.load()});
    g_liveRefreshThreads.fetch_add(1);
    // The thread owns the ticket from its first instruction on. Nobody waits for a refresh thread: its
    // handle is closed at once.
    RefreshTicket* handedOver = ticket.release();
    const CUniqueHandle thread(::CreateThread(nullptr, 0, &RefreshThreadProc, handedOver, 0, nullptr));
    if (!thread) {
        // Not reported: the text then shows only when something else repaints the control.
        ticket.reset(handedOver);
        g_liveRefreshThreads.fetch_sub(1);
    }
}

void CDrawStateInfoStatic::StopRefresh() {
    g_stopGeneration.fetch_add(1);
    g_refreshStopped.store(true);
    if (m_hWnd) { Invalidate(TRUE); }
}

void CDrawStateInfoStatic::OnPaint() {
    CPaintDC dc(m_hWnd);
    GetClientRect(&m_clientRect);
    CBufferDC buffer(dc, m_clientRect.Width(), m_clientRect.Height());
    if (!buffer) { return; }

    // The background colour and the piece of picture over it are kept, once scaled, for later refreshes.
    if (!m_backImage || !m_backImage.DrawOverColour(buffer, m_clientRect, m_backColor)) {
        ::FillRect(buffer, &m_clientRect, m_backBrush);
    }
    ::SetBkMode(buffer, TRANSPARENT);
    {
        CSelectObject font(buffer, m_font);
        ::SetTextColor(buffer, m_textColor);
        RECT textRect = m_clientRect;
        ::DrawTextW(buffer, m_text.c_str(), static_cast<int>(m_text.size()), &textRect,
                    FormatForMode(m_mode));
    }
    buffer.CopyTo(dc);
}
