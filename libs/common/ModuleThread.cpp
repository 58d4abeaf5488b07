#include "libs/common/ModuleThread.h"

#include <memory>
#include <utility>

#include "libs/common/ThreadName.h"

namespace {

struct ThreadStart {
    const wchar_t* name;
    std::function<void()> work;
    HMODULE module;
};

DWORD WINAPI ModuleThreadMain(void* parameter) {
    HMODULE module = nullptr;
    {
        // The work and what it holds go before the module may be released.
        std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
        NameCurrentThread(start->name);
        module = start->module;
        try {
            start->work();
        } catch (...) {
            // Nothing may leave a thread: it would end the whole process.
        }
    }
    FreeLibraryAndExitThread(module, 0);
}

}  // namespace

CUniqueHandle StartModuleThread(const wchar_t* name, std::function<void()> work, DWORD* threadId) {
    // A reference of the thread's own on the module that holds ModuleThreadMain, given back as it exits.
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCWSTR>(&ModuleThreadMain), &module)) {
        return {};
    }
    auto start = std::make_unique<ThreadStart>(ThreadStart{name, std::move(work), module});
    CUniqueHandle thread(CreateThread(nullptr, 0, &ModuleThreadMain, start.get(), 0, threadId));
    if (!thread) {
        FreeLibrary(module);
        return {};
    }
    start.release();  // the thread owns it now
    return thread;
}
