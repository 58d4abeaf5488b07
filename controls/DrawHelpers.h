#pragma once
// Drawing conventions shared by the self-painting windows: image drawing, fonts taken from a window, text
// measurement and the persistent off-screen buffer.
#include <windows.h>
#include <gdiplus.h>

#include "framework/GdiObjects.h"

class CWnd;

// Draws the whole image scaled into rect with GDI+'s default quality. False (nothing drawn) without an image.
bool DrawImageStretched(HDC dc, const RECT& rect, Gdiplus::Image* image);

// Draws the piece (srcX, srcY, srcWidth, srcHeight) of the image, in pixels, scaled into dest.
// False without an image or when GDI+ reports a failure.
bool DrawImagePart(Gdiplus::Graphics& graphics, Gdiplus::Image* image, const RECT& dest, int srcX, int srcY,
                   int srcWidth, int srcHeight);

// The whole image scaled into dest, smoothing mode high quality: how content dialogs paint their background.
bool DrawBackgroundImage(HDC dc, const RECT& dest, Gdiplus::Image* image);

// A font of our own made from the font of `window` (WM_GETFONT), else from DEFAULT_GUI_FONT, else from
// ANSI_VAR_FONT. Empty only if no font could be created at all.
CFont CreateFontFromWindow(HWND window);

// Width in pixels of text measured on the dialog's own window DC in a temporary font made from the font of
// the dialog's parent (its frame), with the same fallbacks as CreateFontFromWindow.
int MeasureTextWidth(const CWnd& dialog, const wchar_t* text);

// The persistent form of double buffering: a memory DC and a bitmap created at the first paint, compatible
// with the paint DC and of the client size at that time, and reused by every later paint.
bool EnsurePersistentBuffer(CMemoryDC& memoryDc, CBitmap& bitmap, HDC paintDc, int width, int height);
