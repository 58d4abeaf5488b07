#include "controls/CButtonPictures.h"

#include "controls/PngPicture.h"

void CButtonPictures::Set(const ImageSet& set) {
    m_set = set;
    for (CFittedPicture& picture : m_pictures) { picture.Reset(nullptr); }
}

void CButtonPictures::Release() { Set(ImageSet{}); }

CFittedPicture* CButtonPictures::For(ButtonState state) {
    CFittedPicture& picture = m_pictures[Index(state)];
    if (!picture) {
        const UINT id = m_set.For(state);
        if (id == 0) { return nullptr; }
        std::shared_ptr<const CPicture> decoded = LoadPngPicture(id);
        if (!decoded) { return nullptr; }
        const RECT piece{0, 0, decoded->Width() - (m_trim ? 1 : 0), decoded->Height() - (m_trim ? 1 : 0)};
        picture.Reset(std::move(decoded), piece);
    }
    return &picture;
}
