#include "feedback/CFeedbackLibrary.h"

#include <memory>
#include <vector>

#include "libs/common/ModulePath.h"
#include "process/DllSearch.h"

namespace {

// Sole owner of the record. Callers get a plain pointer from the functions below and must not
// delete it.
std::unique_ptr<FeedbackInfo> g_feedbackInfo;

// Looks up one entry point; false when it is missing.
template <typename Fn>
bool Bind(HMODULE module, const char* name, Fn& target) {
    // A null module gives a null target without a lookup, so a library that did not load is
    // reported like a missing entry point.
    target = module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
    return target != nullptr;
}

// Calls a bound entry point; 0 while it is not bound.
template <typename Fn, typename... Args>
int CallOrZero(Fn entry, Args... args) {
    return entry ? entry(args...) : 0;
}

}  // namespace

CFeedbackLibrary& CFeedbackLibrary::Instance() {
    // Never destroyed, so the library is never freed by static destruction.
    static CFeedbackLibrary* instance = new CFeedbackLibrary();
    return *instance;
}

std::wstring CFeedbackLibrary::ProgramFolder() { return ModuleFolder(nullptr); }

bool CFeedbackLibrary::Load() { return LoadFrom(ProgramFolder()); }

bool CFeedbackLibrary::LoadFrom(const std::wstring& folder) {
    Unload();
    std::wstring path = folder + L"\\CorvaneFeedbackInformation.dll";
    // By its full path, and what it needs from the system folder only: never a DLL planted beside the
    // program.
    m_module = static_cast<HMODULE>(app::LoadOwnLibrary(path.c_str()));
    bool complete =
        Bind(m_module, "InitFreedbackDll", m_entries.initFreedbackDll) &&
        Bind(m_module, "FeedbackQuestion", m_entries.feedbackQuestion) &&
        Bind(m_module, "OpenUrl", m_entries.openUrl) &&
        Bind(m_module, "GetInterNetState", m_entries.getInterNetState) &&
        Bind(m_module, "CustomerFeedback", m_entries.customerFeedback) &&
        Bind(m_module, "CustomerFeedbackEx", m_entries.customerFeedbackEx) &&
        Bind(m_module, "WriteCustomerFeedbackInfoFile", m_entries.writeCustomerFeedbackInfoFile) &&
        Bind(m_module, "GetToolIsNewVersion", m_entries.getToolIsNewVersion) &&
        Bind(m_module, "GetToolIsNewVersionDown", m_entries.getToolIsNewVersionDown) &&
        Bind(m_module, "OpenToolDownUrl", m_entries.openToolDownUrl) &&
        Bind(m_module, "OpenUseAgreementUrl", m_entries.openUseAgreementUrl);
    if (!complete) {
        Unload();
    } else {
        Bind(m_module, "GetUnopenedUrl", m_entries.getUnopenedUrl);
    }
    return complete;
}

void CFeedbackLibrary::Unload() {
    if (m_module) { FreeLibrary(m_module); }
    Clear();
}

void CFeedbackLibrary::Clear() {
    m_module = nullptr;
    m_entries = {};
}

int CFeedbackLibrary::InitFreedbackDll(FeedbackInfo* info) const {
    return CallOrZero(m_entries.initFreedbackDll, info);
}

int CFeedbackLibrary::FeedbackQuestion(const wchar_t* toolId, const wchar_t* version) const {
    return CallOrZero(m_entries.feedbackQuestion, toolId, version);
}

int CFeedbackLibrary::OpenUrl(const wchar_t* url) const { return CallOrZero(m_entries.openUrl, url); }

int CFeedbackLibrary::GetInterNetState() const { return CallOrZero(m_entries.getInterNetState); }

int CFeedbackLibrary::CustomerFeedback(const wchar_t* toolId, const wchar_t* version, int answerKind) const {
    return CallOrZero(m_entries.customerFeedback, toolId, version, answerKind);
}

int CFeedbackLibrary::CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                         const wchar_t* timeText, const wchar_t* deviceText) const {
    return CallOrZero(m_entries.customerFeedbackEx, toolId, version, answerKind, timeText, deviceText);
}

int CFeedbackLibrary::WriteCustomerFeedbackInfoFile(const wchar_t* toolId, const wchar_t* version,
                                                    int answerKind, const wchar_t* timeText,
                                                    const wchar_t* deviceText) const {
    return CallOrZero(m_entries.writeCustomerFeedbackInfoFile, toolId, version, answerKind, timeText,
                      deviceText);
}

int CFeedbackLibrary::GetToolIsNewVersion(const wchar_t* toolId, const wchar_t* version) const {
    return CallOrZero(m_entries.getToolIsNewVersion, toolId, version);
}

int CFeedbackLibrary::GetToolIsNewVersionDown(const wchar_t* toolId, const wchar_t* version) const {
    return CallOrZero(m_entries.getToolIsNewVersionDown, toolId, version);
}

int CFeedbackLibrary::OpenToolDownUrl() const { return CallOrZero(m_entries.openToolDownUrl); }

int CFeedbackLibrary::OpenUseAgreementUrl() const { return CallOrZero(m_entries.openUseAgreementUrl); }

std::wstring CFeedbackLibrary::TakeUnopenedAddress() const {
    if (!m_entries.getUnopenedUrl) { return {}; }
    std::vector<wchar_t> buffer(4096, L'\0');
    const int length = m_entries.getUnopenedUrl(buffer.data(), static_cast<int>(buffer.size()));
    if (length <= 0 || length >= static_cast<int>(buffer.size())) { return {}; }
    return std::wstring(buffer.data(), static_cast<size_t>(length));
}

// A second call deletes the first record, so pointers handed out earlier must not be used after
// it.
FeedbackInfo* CreateFeedbackInfo() {
    g_feedbackInfo = std::make_unique<FeedbackInfo>();
    return g_feedbackInfo.get();
}

FeedbackInfo* GetFeedbackInfo() { return g_feedbackInfo.get(); }

void ReleaseFeedbackInfo() { g_feedbackInfo.reset(); }
