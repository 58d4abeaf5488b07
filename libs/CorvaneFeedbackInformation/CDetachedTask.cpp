#include "libs/CorvaneFeedbackInformation/CDetachedTask.h"

#include <memory>

#include "libs/common/CUniqueHandle.h"
#include "libs/common/ThreadName.h"
#include "libs/common/Trace.h"

namespace {

struct TaskStart {
    std::function<void()> task;
    HMODULE module;
};

DWORD WINAPI TaskThread(void* parameter) {
    NameCurrentThread(L"feedback-task");
    HMODULE module = nullptr;
    {
        std::unique_ptr<TaskStart> start(static_cast<TaskStart*>(parameter));
        module = start->module;
        try {
            start->task();
        } catch (...) {
            // Nothing leaves the library's threads.
        }
    }
    FreeLibraryAndExitThread(module, 0);
}

}  // namespace

bool CDetachedTask::Run(std::function<void()> task, DWORD waitMs, bool* started) {
    if (started) {
        *started = false;
    }
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&TaskThread),
                            &module)) {
        trace::Write(L"feedback library: own module not held for a task, error ", ::GetLastError());
        return false;
    }
    auto* start = new TaskStart{std::move(task), module};
    CUniqueHandle thread(CreateThread(nullptr, 0, &TaskThread, start, 0, nullptr));
    if (!thread) {
        delete start;
        FreeLibrary(module);
        trace::Write(L"feedback library: task thread not started");
        return false;
    }
    if (started) {
        *started = true;
    }
    return waitMs > 0 && WaitForSingleObject(thread.Get(), waitMs) == WAIT_OBJECT_0;
}
