// Fonts taken from a window and text measured in the font of a dialog's parent (its frame).
#include <gtest/gtest.h>

#include <cwchar>

#include "controls/DrawHelpers.h"
#include "framework/CDialog.h"
#include "tests/controls/DrawingTestIds.h"

namespace {

LOGFONTW LogFontOf(HGDIOBJ font) {
    LOGFONTW logFont{};
    ::GetObjectW(font, sizeof(logFont), &logFont);
    return logFont;
}

int WidthIn(HFONT font, const wchar_t* text) {
    CClientDC screen(nullptr);
    CSelectObject select(screen, font);
    SIZE size{};
    ::GetTextExtentPoint32W(screen, text, static_cast<int>(std::wcslen(text)), &size);
    return size.cx;
}

TEST(CreateFontFromWindow, CopiesTheWindowsFontElseTheDefaultGuiFont) {
    CDialog frame(IDD_TEST_BIG_FONT_FRAME);
    ASSERT_TRUE(frame.Create(IDD_TEST_BIG_FONT_FRAME));
    CFont copy = CreateFontFromWindow(frame.m_hWnd);
    ASSERT_TRUE(copy);
    EXPECT_NE(frame.GetFont(), copy.Get()) << "an own font, not the window's";
    const LOGFONTW original = LogFontOf(frame.GetFont());
    const LOGFONTW copied = LogFontOf(copy.Get());
    EXPECT_EQ(original.lfHeight, copied.lfHeight);
    EXPECT_STREQ(original.lfFaceName, copied.lfFaceName);

    // A window without a font (a plain static has none until its dialog gives one) and no window at all.
    for (HWND window : {static_cast<HWND>(nullptr), ::GetDesktopWindow()}) {
        CFont fallback = CreateFontFromWindow(window);
        ASSERT_TRUE(fallback);
        const LOGFONTW stock = LogFontOf(::GetStockObject(DEFAULT_GUI_FONT));
        EXPECT_EQ(stock.lfHeight, LogFontOf(fallback.Get()).lfHeight);
        EXPECT_STREQ(stock.lfFaceName, LogFontOf(fallback.Get()).lfFaceName);
    }
    frame.DestroyWindow();
}

TEST(MeasureTextWidth, InTheFontOfTheDialogsParent) {
    CDialog frame(IDD_TEST_BIG_FONT_FRAME);
    ASSERT_TRUE(frame.Create(IDD_TEST_BIG_FONT_FRAME));
    CDialog content(IDD_TEST_SMALL_FONT_CONTENT);
    ASSERT_TRUE(content.Create(IDD_TEST_SMALL_FONT_CONTENT, &frame));

    const wchar_t* text = L"rezazazu 1.6.22.1104";
    const int measured = MeasureTextWidth(content, text);
    EXPECT_EQ(WidthIn(frame.GetFont(), text), measured);
    EXPECT_GT(measured, WidthIn(content.GetFont(), text)) << "not the content's own, smaller font";
    EXPECT_GT(MeasureTextWidth(content, L"反馈问题"), 0);
    EXPECT_EQ(0, MeasureTextWidth(content, L""));

    // A dialog without a parent measures in the default GUI font.
    EXPECT_EQ(WidthIn(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), text),
              MeasureTextWidth(frame, text));
    frame.DestroyWindow();
}

}  // namespace
