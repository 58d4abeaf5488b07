#include "feedback/CFeedbackLibrary.h"

CFeedbackLibrary g_feedbackLibrary;
FeedbackInfo* g_feedbackInfo = nullptr;

namespace {

// Resolves one entry point into `slot`; false when it is missing.
template <typename T>
bool Resolve(HMODULE module, const char* name, T& slot) {
    if (module == nullptr) return false;
    slot = reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return slot != nullptr;
}

}  // namespace

std::wstring CFeedbackLibrary::ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length < MAX_PATH ? length : 0);
    const size_t slash = folder.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

bool CFeedbackLibrary::Load() { return LoadFrom(ProgramFolder() + L"\\CorvaneFeedbackInformation.dll"); }

bool CFeedbackLibrary::LoadFrom(const std::wstring& dllPath) {
    if (m_module == nullptr) m_module = ::LoadLibraryW(dllPath.c_str());
    // The fixed order of the maker's binding; the first missing name ends it.
    return Resolve(m_module, "InitFreedbackDll", InitFreedbackDll) &&
           Resolve(m_module, "FeedbackQuestion", FeedbackQuestion) && Resolve(m_module, "OpenUrl", OpenUrl) &&
           Resolve(m_module, "GetInterNetState", GetInterNetState) &&
           Resolve(m_module, "CustomerFeedback", CustomerFeedback) &&
           Resolve(m_module, "CustomerFeedbackEx", CustomerFeedbackEx) &&
           Resolve(m_module, "WriteCustomerFeedbackInfoFile", WriteCustomerFeedbackInfoFile) &&
           Resolve(m_module, "GetToolIsNewVersion", GetToolIsNewVersion) &&
           Resolve(m_module, "GetToolIsNewVersionDown", GetToolIsNewVersionDown) &&
           Resolve(m_module, "OpenToolDownUrl", OpenToolDownUrl) &&
           Resolve(m_module, "OpenUseAgreementUrl", OpenUseAgreementUrl);
}

void CFeedbackLibrary::Unload() {
    ClearEntryPoints();
    if (m_module != nullptr) {
        ::FreeLibrary(m_module);
        m_module = nullptr;
    }
}

void CFeedbackLibrary::ClearEntryPoints() {
    InitFreedbackDll = nullptr;
    FeedbackQuestion = nullptr;
    OpenUrl = nullptr;
    GetInterNetState = nullptr;
    CustomerFeedback = nullptr;
    CustomerFeedbackEx = nullptr;
    WriteCustomerFeedbackInfoFile = nullptr;
    GetToolIsNewVersion = nullptr;
    GetToolIsNewVersionDown = nullptr;
    OpenToolDownUrl = nullptr;
    OpenUseAgreementUrl = nullptr;
}
