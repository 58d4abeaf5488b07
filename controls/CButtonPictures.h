#pragma once
// CButtonPictures: the pictures of a button's image set, each decoded the first time its state is shown and
// kept, scaled to the button where it has to be, until the button lets them go.
#include <array>

#include "controls/CFittedPicture.h"
#include "controls/ImageSet.h"

class CButtonPictures {
public:
    // `trimLastRowAndColumn`: the piece shown is the picture less its last column and row.
    explicit CButtonPictures(bool trimLastRowAndColumn = false) : m_trim(trimLastRowAndColumn) {}

    // A new set replaces the old one; nothing is decoded yet.
    void Set(const ImageSet& set);
    // Frees every picture; from then on the set is empty and For answers nothing.
    void Release();

    // The picture of a state, decoded now if it has not been; nullptr when it does not load.
    CFittedPicture* For(ButtonState state);
    // Whether the picture of a state has been decoded (for the tests of lazy decoding).
    bool IsDecoded(ButtonState state) const { return static_cast<bool>(m_pictures[Index(state)]); }
    const ImageSet& Set() const { return m_set; }

private:
    static int Index(ButtonState state) { return static_cast<int>(state) - 1; }

    bool m_trim;
    ImageSet m_set;
    std::array<CFittedPicture, 4> m_pictures;
};
