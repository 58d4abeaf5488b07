#include "controls/PngResource.h"

#include <objidl.h>
#include <cstring>

#include "framework/CWinApp.h"

namespace {

// Releases our reference to a COM stream at scope end.
struct StreamRef {
    IStream* stream = nullptr;
    ~StreamRef() {
        if (stream) { stream->Release(); }
    }
};

}  // namespace

std::unique_ptr<Gdiplus::Image> LoadPngResource(UINT id) {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    if (!info) { return nullptr; }
    const DWORD size = ::SizeofResource(module, info);
    HGLOBAL resource = ::LoadResource(module, info);
    const void* bytes = resource ? ::LockResource(resource) : nullptr;
    if (!bytes || size == 0) { return nullptr; }

    // The image reads its stream for as long as it lives, so it gets a copy of its own in a movable block
    // that the stream frees with its last reference.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) { return nullptr; }
    void* target = ::GlobalLock(block);
    if (!target) {
        ::GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, bytes, size);
    ::GlobalUnlock(block);

    StreamRef ref;
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &ref.stream)) || !ref.stream) {
        ::GlobalFree(block);
        return nullptr;
    }
    // GDI+ keeps its own reference to the stream; ours goes when `ref` does. GDI+ objects allocate with
    // GdipAlloc, which answers null instead of throwing.
    return std::unique_ptr<Gdiplus::Image>(new Gdiplus::Image(ref.stream, FALSE));
}
