#pragma once
// Embedded PNG images (resource type "PNG") decoded into GDI+ images owned by the caller.
#include <windows.h>
#include <gdiplus.h>

#include <memory>

// Decodes the PNG resource `id` of the application's resource module. Returns nothing when the resource is
// missing or cannot be read; every call gives a new, independent image. A resource that exists but does not
// decode still gives an image object (drawing it draws nothing). GDI+ must be running.
std::unique_ptr<Gdiplus::Image> LoadPngResource(UINT id);
