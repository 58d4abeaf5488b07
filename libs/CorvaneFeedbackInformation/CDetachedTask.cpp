#include "libs/CorvaneFeedbackInformation/CDetachedTask.h"

#include "libs/common/ModuleThread.h"

bool CDetachedTask::Run(std::function<void()> task, DWORD waitMs, bool* started) {
    if (started) {
        *started = false;
    }
    CUniqueHandle thread = StartModuleThread(L"feedback-task", std::move(task));
    if (!thread) {
        return false;
    }
    if (started) {
        *started = true;
    }
    return waitMs > 0 && WaitForSingleObject(thread.Get(), waitMs) == WAIT_OBJECT_0;
}
