/*
 * Starts a program inside a Windows job object, waits for it, and ends it together with the
 * processes it started. Start first drops what an earlier call left, then sets up the job, the
 * standard handles and the suspended process, and fills the handle members only when all of that
 * has worked. The two waits read those members without changing them. Kill empties them again and
 * is harmless on an object that was never started.
 */
#include "tools/windriver/ChildProcess.h"

#include <vector>

namespace windriver {

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Start(const std::wstring& commandLine, const Options& options) {
    Kill();
    m_error = 0;
    CUniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
    if (!job) {
        m_error = ::GetLastError();
        return false;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // Closing the last handle to the job ends every process in it, so the tree dies even when this
    // process exits without running the destructor.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!::SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        m_error = ::GetLastError();
        return false;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Lives outside the block below so that the NUL handle stays open until CreateProcessW has
    // passed it on.
    CUniqueHandle nul;
    if (options.inheritStdHandles) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    } else {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        nul.Reset(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherit, OPEN_EXISTING, 0, nullptr));
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.Get();
    }
    if (options.stdInput) { startup.hStdInput = options.stdInput; }
    if (options.stdOutput) { startup.hStdOutput = startup.hStdError = options.stdOutput; }

    // CreateProcessW may write into the command line, so it gets a writable, NUL-terminated copy.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    PROCESS_INFORMATION info{};
    // Suspended until it is in the job, so not even its first child can escape.
    void* environment =
        options.environment.empty() ? nullptr : const_cast<wchar_t*>(options.environment.c_str());
    const DWORD flags = CREATE_SUSPENDED | (environment ? CREATE_UNICODE_ENVIRONMENT : 0) |
                        (options.hideConsole ? CREATE_NO_WINDOW : 0);
    // Now and then under Wine a new process ends before its start-up is done, which CreateProcess reports as
    // an internal error (1359); nothing of it is left, so it is started again.
    for (int attempt = 0;; ++attempt) {
        if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, environment,
                             options.workDir.empty() ? nullptr : options.workDir.c_str(), &startup, &info)) {
            break;
        }
        m_error = ::GetLastError();
        // Attempts 0, 1 and 2 make three tries at most, 100 ms apart; an error other than 1359
        // ends the loop at once.
        if (m_error != ERROR_INTERNAL_ERROR || attempt >= 2) { return false; }
        ::Sleep(100);
    }
    CUniqueHandle process(info.hProcess);
    CUniqueHandle thread(info.hThread);
    if (!::AssignProcessToJobObject(job.Get(), process.Get())) {
        // Read before TerminateProcess, which may change the last error. The process is not in the
        // job here, so closing the job would not end it.
        m_error = ::GetLastError();
        ::TerminateProcess(process.Get(), 1);
        return false;
    }
    ::ResumeThread(thread.Get());
    m_job = std::move(job);
    m_process = std::move(process);
    m_pid = info.dwProcessId;
    return true;
}

std::optional<DWORD> ChildProcess::WaitExit(uint32_t timeoutMs) const {
    if (!IsStarted() || ::WaitForSingleObject(m_process.Get(), timeoutMs) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    if (!::GetExitCodeProcess(m_process.Get(), &code)) { return std::nullopt; }
    return code;
}

// The job's count of active processes is polled, as waiting on the program's own handle would miss
// its helpers. The count is read before the clock, so a time-out of 0 still gets one look.
bool ChildProcess::WaitAllEnded(uint32_t timeoutMs) const {
    if (!m_job) { return true; }
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        if (!::QueryInformationJobObject(m_job.Get(), JobObjectBasicAccountingInformation, &accounting,
                                         sizeof accounting, nullptr)) {
            return false;
        }
        if (accounting.ActiveProcesses == 0) { return true; }
        if (::GetTickCount64() >= deadline) { return false; }
        ::Sleep(50);
    }
}

void ChildProcess::Kill() {
    if (m_job) {
        ::TerminateJobObject(m_job.Get(), 1);
        if (m_process) { ::WaitForSingleObject(m_process.Get(), 5000); }
    }
    m_job.Reset();
    m_process.Reset();
    m_pid = 0;
}

}  // namespace windriver
