#pragma once
// Identity of the tool as it presents itself to the feedback library and the user.
namespace app {
inline constexpr wchar_t kToolId[] = L"10027";
inline constexpr wchar_t kVersion[] = L"1.6.22.1104";
inline constexpr wchar_t kToolName[] = L"rezazazu";
inline constexpr wchar_t kTitleWithVersion[] = L"rezazazu 1.6.22.1104";
}  // namespace app
