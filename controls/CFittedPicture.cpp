#include "controls/CFittedPicture.h"

#include <utility>

CFittedPicture::CFittedPicture(std::shared_ptr<const CPicture> source) { Reset(std::move(source)); }

CFittedPicture::CFittedPicture(std::shared_ptr<const CPicture> source, const RECT& piece) {
    Reset(std::move(source), piece);
}

void CFittedPicture::Reset(std::shared_ptr<const CPicture> source, const RECT& piece) {
    m_source = std::move(source);
    m_piece = piece;
    // The kept composition is matched by place and colour alone, so one left from the old picture
    // would still be drawn.
    m_gdiplus.reset();
    m_composed.Reset();
}

void CFittedPicture::Reset(std::shared_ptr<const CPicture> source) {
    // Measured before the move below, which empties source. A null source gives an empty piece,
    // which Draw refuses.
    const RECT whole{0, 0, source ? source->Width() : 0, source ? source->Height() : 0};
    Reset(std::move(source), whole);
}

bool CFittedPicture::IsScaledAt(const RECT& dest) const {
    return dest.right - dest.left != m_piece.Width() || dest.bottom - dest.top != m_piece.Height();
}

bool CFittedPicture::Draw(HDC dc, const RECT& dest) {
    if (!m_source || dest.right <= dest.left || dest.bottom <= dest.top || m_piece.IsRectEmpty()) {
        return false;
    }
    if (!IsScaledAt(dest)) {
        return m_source->Blit(dc, dest.left, dest.top, m_piece.left, m_piece.top, m_piece.Width(),
                              m_piece.Height());
    }
    return DrawScaled(dc, dest);
}

bool CFittedPicture::DrawScaled(HDC dc, const RECT& dest) {
    if (!m_gdiplus) { m_gdiplus = CGdiplusSource::From(*m_source); }
    if (!m_gdiplus) { return false; }
    Gdiplus::Graphics graphics(dc);
    const Gdiplus::Rect target(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
    return graphics.DrawImage(m_gdiplus->Bitmap(), target, m_piece.left, m_piece.top, m_piece.Width(),
                              m_piece.Height(), Gdiplus::UnitPixel, nullptr) == Gdiplus::Ok;
}

bool CFittedPicture::DrawOverColour(HDC dc, const RECT& dest, COLORREF background) {
    if (dest.right <= dest.left || dest.bottom <= dest.top) { return false; }
    if (!m_source || !IsScaledAt(dest)) {
        const CBrush brush(::CreateSolidBrush(background));
        ::FillRect(dc, &dest, brush);
        return Draw(dc, dest);
    }
    // GDI+'s resampling depends on where the destination lies, not only on its size: the composition is
    // made at the same place, on a bitmap of the same kind as the target, as if drawn there directly.
    const bool kept = m_composed && CRect(m_composedAt) == dest && m_composedColour == background;
    if (!kept) {
        CBitmap composed(::CreateCompatibleBitmap(dc, dest.right, dest.bottom));
        CMemoryDC memory(dc);
        if (!composed || !memory) { return false; }
        {
            CSelectObject selected(memory, composed);
            const CBrush brush(::CreateSolidBrush(background));
            ::FillRect(memory, &dest, brush);
            if (!DrawScaled(memory, dest)) { return false; }
        }
        m_composed = std::move(composed);
        m_composedAt = dest;
        m_composedColour = background;
    }
    CMemoryDC memory(dc);
    if (!memory) { return false; }
    CSelectObject selected(memory, m_composed);
    return ::BitBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, memory,
                    dest.left, dest.top, SRCCOPY) != FALSE;
}
