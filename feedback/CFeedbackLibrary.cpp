/*
 * Binds a DLL at run time and forwards calls through the function pointers found in it. Loading
 * drops the earlier binding, then either fills the eleven required pointers or leaves all of them
 * null, so a forwarding method needs only a null check of its own pointer. One further entry point
 * is optional and is looked up after the required ones have succeeded. The functions at the end
 * keep a separate process-wide FeedbackInfo record, whose lifetime is independent of the binding.
 */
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

}  // namespace

CFeedbackLibrary& CFeedbackLibrary::Instance() {
    // Never destroyed, so the library is never freed by static destruction.
    static CFeedbackLibrary* instance = new CFeedbackLibrary();
    return *instance;
}

std::wstring CFeedbackLibrary::ProgramFolder() { return ModuleFolder(nullptr); }

bool CFeedbackLibrary::Load() { return LoadFrom(ProgramFolder()); }

bool CFeedbackLibrary::LoadFrom(const std::wstring& folder) {
    // Done before the new load, so a failed reload leaves the object empty and not bound to the
    // previous library.
    Unload();
    std::wstring path = folder + L"\\CorvaneFeedbackInformation.dll";
    // By its full path, and what it needs from the system folder only: never a DLL planted beside the
    // program.
    m_module = static_cast<HMODULE>(app::LoadOwnLibrary(path.c_str()));
    // The chain stops at the first missing name; the pointers after it keep the null that Unload
    // gave them.
    bool complete = Bind(m_module, "InitFreedbackDll", m_initFreedbackDll) &&
                    Bind(m_module, "FeedbackQuestion", m_feedbackQuestion) &&
                    Bind(m_module, "OpenUrl", m_openUrl) &&
                    Bind(m_module, "GetInterNetState", m_getInterNetState) &&
                    Bind(m_module, "CustomerFeedback", m_customerFeedback) &&
                    Bind(m_module, "CustomerFeedbackEx", m_customerFeedbackEx) &&
                    Bind(m_module, "WriteCustomerFeedbackInfoFile", m_writeCustomerFeedbackInfoFile) &&
                    Bind(m_module, "GetToolIsNewVersion", m_getToolIsNewVersion) &&
                    Bind(m_module, "GetToolIsNewVersionDown", m_getToolIsNewVersionDown) &&
                    Bind(m_module, "OpenToolDownUrl", m_openToolDownUrl) &&
                    Bind(m_module, "OpenUseAgreementUrl", m_openUseAgreementUrl);
    if (!complete) {
        // Pointers found before the missing one are already set. If OpenUrl is missing, the two
        // before it would still lead into the library, so the module and all pointers go together.
        Unload();
    } else {
        // The result is ignored on purpose: without this entry point the load still counts as
        // complete, and TakeUnopenedAddress returns an empty string.
        Bind(m_module, "GetUnopenedUrl", m_getUnopenedUrl);
    }
    return complete;
}

// May be called with nothing loaded; it then only writes the nulls again. The pointers must go
// with the handle, because after FreeLibrary their code may no longer be mapped.
void CFeedbackLibrary::Unload() {
    if (m_module) {
        FreeLibrary(m_module);
    }
    Clear();
}

// Only forgets the handle and does not free it, so FreeLibrary has to come first. A new entry
// point needs its reset here too, since the forwarding methods take any non-null pointer as bound.
void CFeedbackLibrary::Clear() {
    m_module = nullptr;
    m_initFreedbackDll = nullptr;
    m_feedbackQuestion = nullptr;
    m_openUrl = nullptr;
    m_getInterNetState = nullptr;
    m_customerFeedback = nullptr;
    m_customerFeedbackEx = nullptr;
    m_writeCustomerFeedbackInfoFile = nullptr;
    m_getToolIsNewVersion = nullptr;
    m_getToolIsNewVersionDown = nullptr;
    m_openToolDownUrl = nullptr;
    m_openUseAgreementUrl = nullptr;
    m_getUnopenedUrl = nullptr;
}

int CFeedbackLibrary::InitFreedbackDll(FeedbackInfo* info) const {
    return m_initFreedbackDll ? m_initFreedbackDll(info) : 0;
}

// The feedback dialog takes a 0 from here as its cue to look for an unopened address.
int CFeedbackLibrary::FeedbackQuestion(const wchar_t* toolId, const wchar_t* version) const {
    return m_feedbackQuestion ? m_feedbackQuestion(toolId, version) : 0;
}

int CFeedbackLibrary::OpenUrl(const wchar_t* url) const { return m_openUrl ? m_openUrl(url) : 0; }

int CFeedbackLibrary::GetInterNetState() const { return m_getInterNetState ? m_getInterNetState() : 0; }

int CFeedbackLibrary::CustomerFeedback(const wchar_t* toolId, const wchar_t* version, int answerKind) const {
    return m_customerFeedback ? m_customerFeedback(toolId, version, answerKind) : 0;
}

int CFeedbackLibrary::CustomerFeedbackEx(const wchar_t* toolId, const wchar_t* version, int answerKind,
                                         const wchar_t* timeText, const wchar_t* deviceText) const {
    return m_customerFeedbackEx ? m_customerFeedbackEx(toolId, version, answerKind, timeText, deviceText) : 0;
}

int CFeedbackLibrary::WriteCustomerFeedbackInfoFile(const wchar_t* toolId, const wchar_t* version,
                                                    int answerKind, const wchar_t* timeText,
                                                    const wchar_t* deviceText) const {
    return m_writeCustomerFeedbackInfoFile
               ? m_writeCustomerFeedbackInfoFile(toolId, version, answerKind, timeText, deviceText)
               : 0;
}

int CFeedbackLibrary::GetToolIsNewVersion(const wchar_t* toolId, const wchar_t* version) const {
    return m_getToolIsNewVersion ? m_getToolIsNewVersion(toolId, version) : 0;
}

int CFeedbackLibrary::GetToolIsNewVersionDown(const wchar_t* toolId, const wchar_t* version) const {
    return m_getToolIsNewVersionDown ? m_getToolIsNewVersionDown(toolId, version) : 0;
}

int CFeedbackLibrary::OpenToolDownUrl() const { return m_openToolDownUrl ? m_openToolDownUrl() : 0; }

int CFeedbackLibrary::OpenUseAgreementUrl() const {
    return m_openUseAgreementUrl ? m_openUseAgreementUrl() : 0;
}

std::wstring CFeedbackLibrary::TakeUnopenedAddress() const {
    if (!m_getUnopenedUrl) return {};
    std::vector<wchar_t> buffer(4096, L'\0');
    const int length = m_getUnopenedUrl(buffer.data(), static_cast<int>(buffer.size()));
    // Accepts lengths from 1 to 4095. A length of 4096 or more would leave no room for the
    // terminator in the buffer and gives an empty string, as do zero and negative results.
    if (length <= 0 || length >= static_cast<int>(buffer.size())) return {};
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
