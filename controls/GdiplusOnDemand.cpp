#include "controls/GdiplusOnDemand.h"

#include <windows.h>
#include <gdiplus.h>

#include <mutex>

namespace {

std::mutex g_lock;
ULONG_PTR g_token = 0;
bool g_tried = false;

}  // namespace

bool EnsureGdiplus() {
    const std::lock_guard<std::mutex> guard(g_lock);
    if (!g_tried) {
        g_tried = true;
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&g_token, &input, nullptr) != Gdiplus::Ok) { g_token = 0; }
    }
    return g_token != 0;
}

void ShutdownGdiplusOnDemand() {
    const std::lock_guard<std::mutex> guard(g_lock);
    if (g_token != 0) { Gdiplus::GdiplusShutdown(g_token); }
    g_token = 0;
}
