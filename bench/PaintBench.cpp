// paint_bench: what the windows' paints and start-up pictures cost inside the process, without the X server
// and the rest of the machine in the figure: each window's pictures drawn the way the program drew them
// before (GDI+ decoding each PNG through the system's image codecs and drawing with DrawImage at every
// paint) and the way it draws them now (our own decode, blits, scaled pictures kept), into bitmaps of the
// kind the paint buffers are. Medians of many runs; first-use costs (decoding) timed separately.
//   paint_bench [RUNS]
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "controls/CCaptionText.h"
#include "controls/CFittedPicture.h"
#include "controls/DrawHelpers.h"
#include "controls/LayeredPicture.h"
#include "controls/PngPicture.h"
#include "controls/PngResource.h"
#include "framework/GdiObjects.h"
#include "res/resource.h"

namespace {

double NowMs() {
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart) { QueryPerformanceFrequency(&frequency); }
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double MedianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = NowMs();
        work();
        GdiFlush();
        times.push_back(NowMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A device-dependent 32-bit bitmap in a memory DC, like the paint buffers.
struct Canvas {
    Canvas(int width, int height) : dc(nullptr), bitmap(CreateBitmap(width, height, 1, 32, nullptr)) {
        old = SelectObject(dc, bitmap);
    }
    ~Canvas() { SelectObject(dc, old); }
    CMemoryDC dc;
    CBitmap bitmap;
    HGDIOBJ old;
};

struct Piece {
    UINT id;
    RECT dest;
    RECT source;  // right 0: the whole picture (less `trim`)
    int trim;
};

// One window's paint: its pictures, old way and new way.
void Window(const char* name, int width, int height, const std::vector<Piece>& pieces, bool caption,
            int runs) {
    Canvas canvas(width, height);
    std::vector<std::unique_ptr<Gdiplus::Image>> images;
    std::vector<CFittedPicture> fitted;
    std::vector<RECT> sources;
    for (const Piece& piece : pieces) {
        images.push_back(LoadPngResource(piece.id));
        RECT source = piece.source;
        if (source.right == 0) {
            source.right = static_cast<LONG>(images.back()->GetWidth()) - piece.trim;
            source.bottom = static_cast<LONG>(images.back()->GetHeight()) - piece.trim;
        }
        sources.push_back(source);
        fitted.emplace_back(LoadPngPicture(piece.id), source);
    }
    const CCaptionText text;
    const auto drawCaption = [&] {
        if (!caption) { return; }
        Gdiplus::Graphics graphics(canvas.dc.Get());
        text.Draw(graphics, L"50%", 3, Gdiplus::RectF(117, 100, 30, 9));
    };
    const double before = MedianMs(runs, [&] {
        Gdiplus::Graphics graphics(canvas.dc.Get());
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const RECT& s = sources[i];
            DrawImagePart(graphics, images[i].get(), pieces[i].dest, s.left, s.top, s.right - s.left,
                          s.bottom - s.top);
        }
        drawCaption();
    });
    const double after = MedianMs(runs, [&] {
        for (size_t i = 0; i < pieces.size(); ++i) { fitted[i].DrawOverColour(canvas.dc, pieces[i].dest, 0); }
        drawCaption();
    });
    std::printf("paint.%s.before_ms=%.3f\npaint.%s.after_ms=%.3f\n", name, before, name, after);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 200;
    CGdiplusSession gdiplus;

    // First use: the agreement's pictures decoded, GDI+ against our decoder (the first GDI+ decode also
    // loads the system's image codecs; a fresh process only shows that once, so it is timed first).
    const UINT agreementIds[] = {
        IDB_AGREEMENT_FRAME, IDB_AGREEMENT_BACK, 133, 134, 135, 136, 137, 138, 139, 140, IDB_CHECKBOX_STRIP};
    double start = NowMs();
    for (UINT id : agreementIds) {
        auto image = LoadPngResource(id);
        Canvas canvas(1, 1);
        Gdiplus::Graphics graphics(canvas.dc.Get());
        graphics.DrawImage(image.get(), 0, 0, 1, 1);  // GDI+ decodes at the first draw
    }
    const double gdiplusDecode = NowMs() - start;
    start = NowMs();
    std::vector<std::shared_ptr<const CPicture>> kept;
    for (UINT id : agreementIds) { kept.push_back(LoadPngPicture(id)); }
    const double ownDecode = NowMs() - start;
    std::printf("decode.agreement_pictures.gdiplus_first_ms=%.2f\ndecode.agreement_pictures.own_ms=%.2f\n",
                gdiplusDecode, ownDecode);
    // One picture decoded again and again (the cache bypassed): the decoder's own cost, hot.
    for (const auto& [name, id] :
         {std::pair<const char*, UINT>{"agreement_shadow", IDB_AGREEMENT_FRAME},
          std::pair<const char*, UINT>{"agreement_background", IDB_AGREEMENT_BACK}}) {
        HRSRC info = ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), L"PNG");
        const void* bytes = info ? ::LockResource(::LoadResource(nullptr, info)) : nullptr;
        const DWORD size = info ? ::SizeofResource(nullptr, info) : 0;
        std::vector<double> times;
        for (int i = 0; i < std::min(runs, 30); ++i) {
            const double start = NowMs();
            DecodePng(bytes, size);
            times.push_back(NowMs() - start);
        }
        std::sort(times.begin(), times.end());
        std::printf("decode.%s.best_ms=%.3f\ndecode.%s.median_ms=%.3f\n", name, times.front(), name,
                    times[times.size() / 2]);
    }

    // The agreement frame's shadow composed for UpdateLayeredWindow.
    {
        auto image = LoadPngResource(IDB_AGREEMENT_FRAME);
        std::vector<std::uint32_t> pixels(610 * 461);
        const double before = MedianMs(std::min(runs, 20), [&] {
            Gdiplus::Bitmap canvas(610, 461, 610 * 4, PixelFormat32bppPARGB,
                                   reinterpret_cast<BYTE*>(pixels.data()));
            Gdiplus::Graphics graphics(&canvas);
            graphics.DrawImage(image.get(), Gdiplus::Rect(0, 0, 610, 461));
        });
        const double after = MedianMs(std::min(runs, 20), [&] {
            ComposeLayeredPicture(*LoadPngPicture(IDB_AGREEMENT_FRAME), 610, 461, false);
        });
        std::printf("shadow.agreement.before_ms=%.2f\nshadow.agreement.after_ms=%.2f\n", before, after);
    }

    // Full paints of the windows' pictures at 96 dpi, at the places the windows draw them.
    Window("agreement", 600, 450,
           {{IDB_AGREEMENT_BACK, {0, 0, 600, 450}, {}, 0},
            {133, {564, 0, 590, 34}, {}, 0},
            {137, {170, 275, 430, 344}, {}, 0},
            {IDB_CHECKBOX_STRIP, {0, 427, 16, 443}, {16, 0, 32, 16}, 0}},
           false, runs);
    Window("main", 400, 600,
           {{IDB_MAIN_BACK, {0, 0, 400, 600}, {}, 0},
            {144, {368, 0, 394, 34}, {}, 0},
            {150, {340, 0, 366, 34}, {}, 0},
            {177, {71, 220, 330, 305}, {}, 0}},
           false, runs);
    Window("overlay", 246, 125,
           {{IDB_OVERLAY_BACK, {0, 0, 246, 125}, {}, 0},
            {IDB_PROGRESS_TRACK, {30, 100, 221, 109}, {}, 0},
            {IDB_PROGRESS_FILL, {30, 100, 130, 109}, {0, 0, 100, 9}, 0},
            {IDB_OVERLAY_BACK, {30, 52, 236, 72}, {10, 42, 194, 62}, 0}},
           true, runs);
    Window("prompt", 326, 146,
           {{IDB_PROMPT_BACK, {0, 0, 326, 146}, {}, 0},
            {IDB_PROMPT_YES, {0, 0, 55, 24}, {}, 1},
            {IDB_PROMPT_NO, {0, 0, 55, 24}, {}, 1},
            {IDB_PROMPT_CLOSE, {0, 0, 12, 12}, {}, 1}},
           false, runs);
    return 0;
}
