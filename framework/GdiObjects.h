#pragma once
// RAII owners and borrowers for GDI and GDI+ resources. Owners are move-only and free what they hold;
// selection guards put back what they replaced. Application code never calls DeleteObject or DeleteDC itself.
#include <windows.h>
#include <gdiplus.h>
#include <utility>

class CWnd;

// Owns one GDI object (font, brush, bitmap, pen).
template <typename T>
class CGdiObject {
public:
    CGdiObject() = default;
    explicit CGdiObject(T handle) : m_handle(handle) {}
    ~CGdiObject() { Reset(); }
    CGdiObject(CGdiObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    CGdiObject& operator=(CGdiObject&& other) noexcept {
        if (this != &other) { Reset(std::exchange(other.m_handle, nullptr)); }
        return *this;
    }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    void Reset(T handle = nullptr) {
        if (m_handle) { ::DeleteObject(m_handle); }
        m_handle = handle;
    }
    T Get() const { return m_handle; }
    operator T() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    T m_handle = nullptr;
};
using CFont = CGdiObject<HFONT>;
using CBrush = CGdiObject<HBRUSH>;
using CBitmap = CGdiObject<HBITMAP>;
using CPen = CGdiObject<HPEN>;

// The header of a top-down 32-bit bitmap (BGRA rows, first row on top) of width × height, for DIB sections
// and GetDIBits.
BITMAPINFO TopDown32BitInfo(int width, int height);

// Selects an object into a DC for the guard's scope.
class CSelectObject {
public:
    CSelectObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(object ? ::SelectObject(dc, object) : nullptr) {}
    ~CSelectObject() {
        if (m_old) { ::SelectObject(m_dc, m_old); }
    }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Owns a memory DC (CreateCompatibleDC / DeleteDC).
class CMemoryDC {
public:
    CMemoryDC() = default;
    explicit CMemoryDC(HDC compatibleWith) { Create(compatibleWith); }
    ~CMemoryDC() { Reset(); }
    CMemoryDC(CMemoryDC&& other) noexcept : m_dc(std::exchange(other.m_dc, nullptr)) {}
    CMemoryDC& operator=(CMemoryDC&& other) noexcept {
        if (this != &other) {
            Reset();
            m_dc = std::exchange(other.m_dc, nullptr);
        }
        return *this;
    }
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    bool Create(HDC compatibleWith) {
        Reset();
        m_dc = ::CreateCompatibleDC(compatibleWith);
        return m_dc != nullptr;
    }
    void Reset() {
        if (m_dc) { ::DeleteDC(m_dc); }
        m_dc = nullptr;
    }
    HDC Get() const { return m_dc; }
    operator HDC() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HDC m_dc = nullptr;
};

// A per-paint off-screen buffer: memory DC + compatible bitmap of a size, selected for the buffer's life.
class CBufferDC {
public:
    CBufferDC(HDC compatibleWith, int width, int height);
    ~CBufferDC();
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;
    HDC Get() const { return m_dc.Get(); }
    operator HDC() const { return m_dc.Get(); }
    explicit operator bool() const { return m_dc && m_bitmap; }
    // Copies (0, 0, width, height) of the buffer to `target` at (x, y) with SRCCOPY.
    void CopyTo(HDC target, int x = 0, int y = 0) const;

private:
    CMemoryDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_oldBitmap = nullptr;
    int m_width;
    int m_height;
};

// BeginPaint / EndPaint.
class CPaintDC {
public:
    explicit CPaintDC(HWND hwnd) : m_hwnd(hwnd) { m_dc = ::BeginPaint(hwnd, &m_ps); }
    ~CPaintDC() { ::EndPaint(m_hwnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    HDC Get() const { return m_dc; }
    operator HDC() const { return m_dc; }
    const PAINTSTRUCT& PaintStruct() const { return m_ps; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    HDC m_dc = nullptr;
};

// GetDC / ReleaseDC of a window's client area; a null window gives the screen DC.
class CClientDC {
public:
    explicit CClientDC(HWND hwnd) : m_hwnd(hwnd), m_dc(::GetDC(hwnd)) {}
    ~CClientDC() {
        if (m_dc) { ::ReleaseDC(m_hwnd, m_dc); }
    }
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;
    HDC Get() const { return m_dc; }
    operator HDC() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_hwnd;
    HDC m_dc;
};

// GDI+ for the life of the object (GdiplusStartup / GdiplusShutdown).
class CGdiplusSession {
public:
    CGdiplusSession();
    ~CGdiplusSession();
    CGdiplusSession(const CGdiplusSession&) = delete;
    CGdiplusSession& operator=(const CGdiplusSession&) = delete;
    bool IsRunning() const { return m_token != 0; }

private:
    ULONG_PTR m_token = 0;
};
