#pragma once
// The picture a layered frame window hands to the system: its shadow PNG composed into a premultiplied
// 32-bit picture of the frame's size.
#include <memory>

#include "controls/CPicture.h"

// `source` composed into width × height. A frame of the picture's own size gets its pixels without GDI+; a
// frame of any other size gets them resampled by GDI+ from the picture's PNG (`highQuality`: smoothing mode
// high quality, as the overlay's frame asks for).
std::unique_ptr<CPicture> ComposeLayeredPicture(const CPicture& source, int width, int height,
                                                bool highQuality);

// Makes the pixels of `area` (picture coordinates, clipped to the picture) fully transparent.
void ClearArea(CPicture& picture, const RECT& area);
