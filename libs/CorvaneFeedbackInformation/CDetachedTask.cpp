#include "libs/CorvaneFeedbackInformation/CDetachedTask.h"

#include "libs/common/ModuleThread.h"
#include "libs/common/Trace.h"

bool CDetachedTask::Run(std::function<void()> task, DWORD waitMs, bool* started) {
    if (started) { *started = false; }
    CUniqueHandle thread = StartModuleThread(L"feedback-task", std::move(task));
    if (!thread) {
        trace::Write(L"feedback library: task thread not started");
        return false;
    }
    if (started) { *started = true; }
    return waitMs > 0 && WaitForSingleObject(thread.Get(), waitMs) == WAIT_OBJECT_0;
}
