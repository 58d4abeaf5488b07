#include "controls/DrawHelpers.h"

#include <cwchar>

#include "framework/CWnd.h"

bool DrawImageStretched(HDC dc, const RECT& rect, Gdiplus::Image* image) {
    if (!image) { return false; }
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                       static_cast<INT>(rect.right - rect.left), static_cast<INT>(rect.bottom - rect.top));
    return true;
}

bool DrawImagePart(Gdiplus::Graphics& graphics, Gdiplus::Image* image, const RECT& dest, int srcX, int srcY,
                   int srcWidth, int srcHeight) {
    if (!image) { return false; }
    const Gdiplus::Rect target(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
    return graphics.DrawImage(image, target, srcX, srcY, srcWidth, srcHeight, Gdiplus::UnitPixel, nullptr) ==
           Gdiplus::Ok;
}

bool DrawBackgroundImage(HDC dc, const RECT& dest, Gdiplus::Image* image) {
    if (!image) { return false; }
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    return DrawImagePart(graphics, image, dest, 0, 0, static_cast<int>(image->GetWidth()),
                         static_cast<int>(image->GetHeight()));
}

CFont CreateFontFromWindow(HWND window) {
    HGDIOBJ source = window ? reinterpret_cast<HGDIOBJ>(::SendMessageW(window, WM_GETFONT, 0, 0)) : nullptr;
    if (!source) { source = ::GetStockObject(DEFAULT_GUI_FONT); }
    if (!source) { source = ::GetStockObject(ANSI_VAR_FONT); }
    LOGFONTW logFont{};
    if (!source || ::GetObjectW(source, sizeof(logFont), &logFont) == 0) { return CFont(); }
    return CFont(::CreateFontIndirectW(&logFont));
}

int MeasureTextWidth(const CWnd& dialog, const wchar_t* text) {
    if (!text) { return 0; }
    CClientDC dc(dialog.m_hWnd);
    if (!dc) { return 0; }
    CFont font = CreateFontFromWindow(::GetParent(dialog.m_hWnd));
    CSelectObject select(dc, font.Get());
    SIZE size{};
    if (!::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size)) { return 0; }
    return size.cx;
}

bool EnsurePersistentBuffer(CMemoryDC& memoryDc, CBitmap& bitmap, HDC paintDc, int width, int height) {
    if (!memoryDc && !memoryDc.Create(paintDc)) { return false; }
    if (!bitmap) { bitmap.Reset(::CreateCompatibleBitmap(paintDc, width, height)); }
    return static_cast<bool>(bitmap);
}
