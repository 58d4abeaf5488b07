#include "libs/CorvaneSfcRepair/CConsoleCommand.h"

#include <atomic>
#include <vector>

#include "libs/CorvaneSfcRepair/CFixedEnvironment.h"
#include "libs/CorvaneSfcRepair/CToolCommand.h"
#include "libs/CorvaneSfcRepair/CWow64Redirection.h"
#include "libs/common/ChildEnvironment.h"
#include "libs/common/Trace.h"

namespace {

constexpr DWORD kPipeBuffer = 64 * 1024;
// Ending processes is quick; the bound only matters on a machine that is badly overloaded.
constexpr DWORD kKillWaitMs = 10000;

// Handles made inheritable for one child must not leak into a child that another session starts at the same
// moment: the inheritable window is serialised.
SRWLOCK g_inheritLock = SRWLOCK_INIT;

std::wstring UniquePipeName() {
    static std::atomic<unsigned> counter{0};
    wchar_t name[96];
    swprintf(name, 96, L"\\\\.\\pipe\\CorvaneSfcRepair.%lu.%u.%llu", GetCurrentProcessId(), ++counter,
             static_cast<unsigned long long>(GetTickCount64()));
    return name;
}

// The system folder: the interpreter and the tools come from there, never from beside the program or from
// PATH. A 32-bit process starts them with redirection switched off when asked, so the same name then means
// the native folder.
std::wstring SystemFolder() {
    const std::wstring folder = ReportedSystemFolder();
    return folder.empty() ? std::wstring(L"C:\\Windows\\System32") : folder;
}

}  // namespace

std::unique_ptr<CConsoleCommand> CConsoleCommand::Start(const std::wstring& command,
                                                        bool nativeSystemFolder) {
    std::unique_ptr<CConsoleCommand> self(new CConsoleCommand());

    std::wstring pipeName = UniquePipeName();
    self->m_output.Reset(CreateNamedPipeW(
        pipeName.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, kPipeBuffer, 0,
        nullptr));
    if (!self->m_output) {
        trace::Write(L"console library: output pipe not made, error ", ::GetLastError());
        return nullptr;
    }
    // One instance only, and our own end connects at once: should anyone else have connected first, this open
    // fails and the command is not started, so no stranger can write into its output.
    CUniqueHandle childOutput(CreateFileW(pipeName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    CUniqueHandle childInput(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!childOutput || !childInput) {
        trace::Write(L"console library: child's standard handles not opened, error ", ::GetLastError());
        return nullptr;
    }

    self->m_job.Reset(CreateJobObjectW(nullptr, nullptr));
    if (!self->m_job) {
        trace::Write(L"console library: job object not made, error ", ::GetLastError());
        return nullptr;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(self->m_job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

    const std::wstring system = SystemFolder();
    std::wstring commandLine = L"\"" + system + L"\\cmd.exe\" " +
                               CToolCommand::InterpreterParameters(CToolCommand::Qualify(command, system));
    if (!self->Launch(commandLine, nativeSystemFolder, childInput.Get(), childOutput.Get())) {
        return nullptr;
    }
    return self;
}

bool CConsoleCommand::Launch(const std::wstring& commandLine, bool nativeSystemFolder, HANDLE input,
                             HANDLE output) {
    HANDLE inherited[2] = {input, output};
    SIZE_T attributeSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeSize);
    std::vector<char> attributeBuffer(attributeSize);
    auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBuffer.data());
    bool haveList = attributeSize > 0 &&
                    InitializeProcThreadAttributeList(attributes, 1, 0, &attributeSize) &&
                    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                              sizeof inherited, nullptr, nullptr);

    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = haveList ? sizeof startup : sizeof startup.StartupInfo;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.StartupInfo.wShowWindow = SW_HIDE;
    startup.StartupInfo.hStdInput = input;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = output;
    startup.lpAttributeList = haveList ? attributes : nullptr;

    // A job of the caller that forbids nested jobs (Windows 7) refuses ours: then the command breaks away
    // from it, and where that is forbidden too it runs without a job and only its interpreter can be ended.
    const DWORD baseFlags = CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT |
                            (haveList ? EXTENDED_STARTUPINFO_PRESENT : 0);
    const DWORD attempts[3] = {baseFlags, baseFlags | CREATE_BREAKAWAY_FROM_JOB, baseFlags};
    // The tools are named by their full paths. Anything else the command names is looked for only in the
    // system's own folders (the fixed environment's Path, programs only), never in the current folder, which
    // is the Windows folder anyway: only administrators may change it, never the folder the tool was started
    // from. The environment is the system's, not the user's (see CFixedEnvironment).
    std::vector<wchar_t> environment = CFixedEnvironment::Block(CFixedEnvironment::FromSystem());
    const std::wstring currentFolder = WindowsFolder();
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
        mutableLine.push_back(L'\0');
        PROCESS_INFORMATION process = {};
        BOOL created = FALSE;
        {
            AcquireSRWLockExclusive(&g_inheritLock);
            SetHandleInformation(input, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
            SetHandleInformation(output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
            CWow64Redirection redirection(nativeSystemFolder);
            created =
                CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, attempts[attempt],
                               environment.data(), currentFolder.c_str(), &startup.StartupInfo, &process);
            SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
            SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
            ReleaseSRWLockExclusive(&g_inheritLock);
        }
        if (!created) {
            trace::Write(L"console library: cmd not started, error ", ::GetLastError(), L", try ", attempt);
            continue;
        }
        CUniqueHandle thread(process.hThread);
        CUniqueHandle child(process.hProcess);
        m_inJob = attempt < 2 && AssignProcessToJobObject(m_job.Get(), child.Get());
        if (!m_inJob && attempt < 2) {
            TerminateProcess(child.Get(), 1);
            WaitForSingleObject(child.Get(), kKillWaitMs);
            continue;
        }
        ResumeThread(thread.Get());
        m_process = std::move(child);
        m_processId = process.dwProcessId;
        started = true;
    }
    if (haveList) { DeleteProcThreadAttributeList(attributes); }
    return started;
}

CConsoleCommand::~CConsoleCommand() {
    // Closing the job ends whatever is left of the command (kill on close).
    if (!m_inJob && m_process) { TerminateProcess(m_process.Get(), 1); }
}

void CConsoleCommand::Kill() {
    if (!m_inJob) {
        if (m_process) {
            TerminateProcess(m_process.Get(), 1);
            WaitForSingleObject(m_process.Get(), kKillWaitMs);
        }
        return;
    }
    // Handles to the job's processes, taken before they are ended, show when each one is really gone.
    std::vector<CUniqueHandle> processes;
    struct {
        JOBOBJECT_BASIC_PROCESS_ID_LIST list;
        ULONG_PTR more[63];
    } ids = {};
    if (QueryInformationJobObject(m_job.Get(), JobObjectBasicProcessIdList, &ids, sizeof ids, nullptr)) {
        for (DWORD i = 0; i < ids.list.NumberOfProcessIdsInList && i < 64; ++i) {
            HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(ids.list.ProcessIdList[i]));
            if (process) { processes.emplace_back(process); }
        }
    }
    TerminateJobObject(m_job.Get(), 1);
    ULONGLONG deadline = GetTickCount64() + kKillWaitMs;
    for (const CUniqueHandle& process : processes) {
        ULONGLONG now = GetTickCount64();
        WaitForSingleObject(process.Get(), now < deadline ? static_cast<DWORD>(deadline - now) : 0);
    }
    while (IsAlive() && GetTickCount64() < deadline) { Sleep(5); }
}

bool CConsoleCommand::IsAlive() const {
    if (m_inJob) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
        if (QueryInformationJobObject(m_job.Get(), JobObjectBasicAccountingInformation, &accounting,
                                      sizeof accounting, nullptr)) {
            return accounting.ActiveProcesses > 0;
        }
    }
    return m_process && WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT;
}
