#include "controls/PngPicture.h"

#include <map>
#include <mutex>

#include "framework/CWinApp.h"

extern "C" {
unsigned char* stbi_load_from_memory(const unsigned char* buffer, int length, int* x, int* y,
                                     int* channelsInFile, int desiredChannels);
void stbi_image_free(void* pixels);
}

namespace {

// stb_image's decode as R, G, B, A bytes per pixel.
struct StbPixels {
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    bool alpha = false;
    ~StbPixels() {
        if (data) { stbi_image_free(data); }
    }
    std::size_t Count() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
    std::uint32_t Argb(std::size_t i) const {
        const unsigned char* p = data + 4 * i;
        return std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
};

bool DecodeRgba(const void* bytes, std::size_t size, StbPixels& rgba) {
    if (!bytes || size == 0 || size > 0x7FFFFFFF) { return false; }
    int channels = 0;
    rgba.data = stbi_load_from_memory(static_cast<const unsigned char*>(bytes), static_cast<int>(size),
                                      &rgba.width, &rgba.height, &channels, 4);
    rgba.alpha = channels == 2 || channels == 4;
    return rgba.data && rgba.width > 0 && rgba.height > 0;
}

// Premultiplied as the system's GDI+ premultiplies when it draws a picture with alpha, so that a blit of
// ours puts the same bytes on screen as its drawing did: rounded to the nearest value. An opaque pixel stays
// as it is and a transparent one becomes 0, as the rounding gives them, without the arithmetic.
std::uint32_t Premultiplied(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 255) { return argb; }
    if (alpha == 0) { return 0; }
    const auto channel = [alpha](std::uint32_t value) { return (value * alpha + 127) / 255; };
    return alpha << 24 | channel((argb >> 16) & 0xFF) << 16 | channel((argb >> 8) & 0xFF) << 8 |
           channel(argb & 0xFF);
}

}  // namespace

std::optional<StraightPixels> DecodePngStraight(const void* bytes, std::size_t size) {
    StbPixels rgba;
    if (!DecodeRgba(bytes, size, rgba)) { return std::nullopt; }
    StraightPixels pixels;
    pixels.width = rgba.width;
    pixels.height = rgba.height;
    pixels.alpha = rgba.alpha;
    pixels.argb.resize(rgba.Count());
    for (std::size_t i = 0; i < pixels.argb.size(); ++i) { pixels.argb[i] = rgba.Argb(i); }
    return pixels;
}

std::unique_ptr<CPicture> DecodePng(const void* bytes, std::size_t size) {
    // Straight into the picture: no copy of the straight pixels on the way.
    StbPixels rgba;
    if (!DecodeRgba(bytes, size, rgba)) { return nullptr; }
    std::unique_ptr<CPicture> picture = CPicture::Create(rgba.width, rgba.height, rgba.alpha);
    if (!picture) { return nullptr; }
    std::uint32_t* target = picture->Pixels();
    const std::size_t count = rgba.Count();
    for (std::size_t i = 0; i < count; ++i) { target[i] = Premultiplied(rgba.Argb(i)); }
    return picture;
}

std::shared_ptr<const CPicture> LoadPngPicture(UINT id) {
    // Weak entries: a picture lives as long as some window shows it, and is decoded once for all of them.
    static std::mutex lock;
    static std::map<UINT, std::weak_ptr<const CPicture>> shown;
    const std::lock_guard<std::mutex> guard(lock);
    if (std::shared_ptr<const CPicture> kept = shown[id].lock()) { return kept; }

    HINSTANCE module = AfxGetResourceHandle();
    HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    if (!info) { return nullptr; }
    HGLOBAL resource = ::LoadResource(module, info);
    const void* bytes = resource ? ::LockResource(resource) : nullptr;
    const DWORD size = ::SizeofResource(module, info);
    std::shared_ptr<CPicture> picture = DecodePng(bytes, size);
    if (!picture) { return nullptr; }
    picture->SetPngOrigin(bytes, size);
    shown[id] = picture;
    return picture;
}
