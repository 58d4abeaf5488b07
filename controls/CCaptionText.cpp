#include "controls/CCaptionText.h"

CCaptionText::CCaptionText()
    : m_family(std::make_unique<Gdiplus::FontFamily>(L"宋体")),
      m_brush(Gdiplus::Color(255, 0, 0, 0)),
      m_format(0, LANG_NEUTRAL) {
    m_format.SetAlignment(Gdiplus::StringAlignmentNear);
    // GDI+ constructors report failure through their status, so the family is checked before a
    // font is made from it.
    if (m_family->GetLastStatus() == Gdiplus::Ok) {
        m_font = std::make_unique<Gdiplus::Font>(m_family.get(), 6.0f, Gdiplus::FontStyleRegular,
                                                 Gdiplus::UnitPoint);
    } else {
        m_fallback = true;
        m_font = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), 6.0f,
                                                 Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    }
}

Gdiplus::Status CCaptionText::Draw(Gdiplus::Graphics& graphics, const wchar_t* text, int length,
                                   const Gdiplus::RectF& layout) const {
    if (!text || length <= 0) { return Gdiplus::Ok; }
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    return graphics.DrawString(text, length, m_font.get(), layout, &m_format, &m_brush);
}
