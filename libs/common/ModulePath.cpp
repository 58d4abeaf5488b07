#include "libs/common/ModulePath.h"

#include <vector>

namespace {

// A path never exceeds 32767 characters, so a buffer larger than that that is still too small means the
// system reports something no path can be; give up rather than grow forever.
constexpr DWORD kLongestBuffer = 65536;

}  // namespace

std::wstring ModulePath(HMODULE module) {
    // The system cuts the path silently to the buffer (the result equals its size), so grow until it fits.
    for (DWORD size = MAX_PATH; size <= kLongestBuffer; size *= 2) {
        std::vector<wchar_t> path(size);
        const DWORD length = ::GetModuleFileNameW(module, path.data(), size);
        if (length == 0) { return {}; }
        if (length < size) { return std::wstring(path.data(), length); }
    }
    return {};
}

std::wstring ModuleFolder(HMODULE module) {
    const std::wstring path = ModulePath(module);
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}
