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

struct StbPixels {
    unsigned char* data = nullptr;
    ~StbPixels() {
        if (data) stbi_image_free(data);
    }
};

// Premultiplied as the system's GDI+ premultiplies when it draws a picture with alpha, so that a blit of
// ours puts the same bytes on screen as its drawing did: rounded to the nearest value.
std::uint32_t Premultiplied(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    const auto channel = [alpha](std::uint32_t value) { return (value * alpha + 127) / 255; };
    return alpha << 24 | channel((argb >> 16) & 0xFF) << 16 | channel((argb >> 8) & 0xFF) << 8 |
           channel(argb & 0xFF);
}

}  // namespace

std::optional<StraightPixels> DecodePngStraight(const void* bytes, std::size_t size) {
    if (!bytes || size == 0 || size > 0x7FFFFFFF) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    StbPixels rgba;
    rgba.data = stbi_load_from_memory(static_cast<const unsigned char*>(bytes), static_cast<int>(size),
                                      &width, &height, &channels, 4);
    if (!rgba.data || width <= 0 || height <= 0) return std::nullopt;
    StraightPixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.alpha = channels == 2 || channels == 4;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels.argb.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = rgba.data + 4 * i;
        pixels.argb[i] =
            std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return pixels;
}

std::unique_ptr<CPicture> DecodePng(const void* bytes, std::size_t size) {
    const std::optional<StraightPixels> straight = DecodePngStraight(bytes, size);
    if (!straight) return nullptr;
    std::unique_ptr<CPicture> picture = CPicture::Create(straight->width, straight->height, straight->alpha);
    if (!picture) return nullptr;
    std::uint32_t* target = picture->Pixels();
    for (std::size_t i = 0; i < straight->argb.size(); ++i) target[i] = Premultiplied(straight->argb[i]);
    return picture;
}

namespace {

// Every picture of the program's resources that is decoded, under one lock: a request for a picture that is
// being decoded on another thread waits for it instead of decoding it a second time.
struct PictureCache {
    std::mutex lock;
    // Weak entries: a picture lives as long as some window shows it, and is decoded once for all of them.
    std::map<UINT, std::weak_ptr<const CPicture>> shown;
    // Decoded ahead of their first request and held until it comes.
    std::map<UINT, std::shared_ptr<const CPicture>> ahead;
};

PictureCache& Cache() {
    static PictureCache cache;
    return cache;
}

// Decodes resource `id` and enters it in the cache, whose lock the caller holds.
std::shared_ptr<const CPicture> DecodeIntoCache(PictureCache& cache, UINT id) {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    if (!info) return nullptr;
    HGLOBAL resource = ::LoadResource(module, info);
    const void* bytes = resource ? ::LockResource(resource) : nullptr;
    const DWORD size = ::SizeofResource(module, info);
    std::shared_ptr<CPicture> picture = DecodePng(bytes, size);
    if (!picture) return nullptr;
    picture->SetPngOrigin(bytes, size);
    cache.shown[id] = picture;
    return picture;
}

}  // namespace

std::shared_ptr<const CPicture> LoadPngPicture(UINT id) {
    PictureCache& cache = Cache();
    const std::lock_guard<std::mutex> guard(cache.lock);
    if (auto held = cache.ahead.extract(id)) return std::move(held.mapped());
    if (std::shared_ptr<const CPicture> kept = cache.shown[id].lock()) return kept;
    return DecodeIntoCache(cache, id);
}

bool DecodePngPictureAhead(UINT id) {
    PictureCache& cache = Cache();
    const std::lock_guard<std::mutex> guard(cache.lock);
    if (cache.ahead.count(id) != 0 || !cache.shown[id].expired()) return true;
    std::shared_ptr<const CPicture> picture = DecodeIntoCache(cache, id);
    if (!picture) return false;
    cache.ahead[id] = std::move(picture);
    return true;
}

void ForgetPngPictureAhead(UINT id) {
    std::shared_ptr<const CPicture> released;
    {
        PictureCache& cache = Cache();
        const std::lock_guard<std::mutex> guard(cache.lock);
        auto held = cache.ahead.find(id);
        if (held == cache.ahead.end()) return;
        released = std::move(held->second);
        cache.ahead.erase(held);
    }
    // The pixels go here, outside the lock.
}

std::size_t PngPicturesHeldAhead() {
    PictureCache& cache = Cache();
    const std::lock_guard<std::mutex> guard(cache.lock);
    return cache.ahead.size();
}
