#pragma once
// CFittedPicture: a piece of a shared picture drawn into rectangles. At the piece's own size it is blitted
// straight from the picture, without GDI+. At any other size GDI+ scales it, from the picture's own PNG, as
// every picture of the program has always been scaled; drawn over a plain colour, the scaled result is kept
// and later paints only blit it.
#include <windows.h>

#include <memory>

#include "controls/CGdiplusSource.h"
#include "controls/CPicture.h"
#include "framework/CRect.h"
#include "framework/GdiObjects.h"

class CFittedPicture {
public:
    CFittedPicture() = default;
    // The whole picture.
    explicit CFittedPicture(std::shared_ptr<const CPicture> source);
    CFittedPicture(std::shared_ptr<const CPicture> source, const RECT& piece);

    // Replaces picture and piece; whatever was kept for the old ones is dropped.
    void Reset(std::shared_ptr<const CPicture> source, const RECT& piece);
    void Reset(std::shared_ptr<const CPicture> source);

    // Draws the piece into dest over what is there (where the picture has alpha). False without a
    // picture, into an empty rectangle, or when the system refuses.
    bool Draw(HDC dc, const RECT& dest);
    // Fills dest with `background`, then draws the piece over it. Scaled, the result is kept (for one place
    // and colour at a time) and blitted by later calls.
    bool DrawOverColour(HDC dc, const RECT& dest, COLORREF background);

    explicit operator bool() const { return static_cast<bool>(m_source); }
    const std::shared_ptr<const CPicture>& Source() const { return m_source; }
    // Whether dest's size needs scaling (otherwise the piece is blitted as it is).
    bool IsScaledAt(const RECT& dest) const;
    // Whether a scaled result is kept (for the tests of the paint cost).
    bool HasKeptComposition() const { return static_cast<bool>(m_composed); }

private:
    bool DrawScaled(HDC dc, const RECT& dest);

    std::shared_ptr<const CPicture> m_source;
    CRect m_piece;
    std::unique_ptr<CGdiplusSource> m_gdiplus;  // made at the first scaled draw
    CBitmap m_composed;  // background colour and scaled piece at m_composedAt (the rest unused)
    RECT m_composedAt{};
    COLORREF m_composedColour = 0;
};
