#pragma once
// CCaptionText: the GDI+ tools for short captions drawn over pictures ("宋体" 6 pt, opaque black, near
// aligned).
#include <windows.h>
#include <gdiplus.h>

#include <memory>

class CCaptionText {
public:
    // Needs GDI+ running. When "宋体" cannot be found the generic sans-serif family is used instead.
    CCaptionText();
    CCaptionText(const CCaptionText&) = delete;
    CCaptionText& operator=(const CCaptionText&) = delete;

    // Draws `length` characters of text into layout (source-over compositing).
    Gdiplus::Status Draw(Gdiplus::Graphics& graphics, const wchar_t* text, int length,
                         const Gdiplus::RectF& layout) const;

    bool UsesFallbackFamily() const { return m_fallback; }
    const Gdiplus::Font& Font() const { return *m_font; }
    const Gdiplus::SolidBrush& Brush() const { return m_brush; }
    const Gdiplus::StringFormat& Format() const { return m_format; }

private:
    std::unique_ptr<Gdiplus::FontFamily> m_family;
    std::unique_ptr<Gdiplus::Font> m_font;
    Gdiplus::SolidBrush m_brush;
    Gdiplus::StringFormat m_format;
    bool m_fallback = false;
};
