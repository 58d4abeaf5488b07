#pragma once
// The texts of the repair workflow: commands sent to the console and what the user reads.
#include <string>
#include <string_view>

namespace repair_text {

inline constexpr std::string_view kLocalRepairCommand = "sfc /scannow";
inline constexpr std::string_view kOnlineRepairCommand = "DISM /Online /Cleanup-image /RestoreHealth";
// Followed by the network check host. IPv4, because IPv6 echo replies carry no "TTL=".
inline constexpr std::string_view kNetworkCheckCommand = "ping -4 ";

inline constexpr std::string_view kWindows7Name = "Microsoft Windows 7";
inline constexpr wchar_t kWindows7ServicingProcess[] = L"TrustedInstaller.exe";
inline constexpr wchar_t kServicingProcess[] = L"TiWorker.exe";

inline constexpr std::wstring_view kLocalStatus = L"正在进行本地修复,请稍等";
inline constexpr std::wstring_view kOnlineStatus = L"正在进行联网修复,请稍等";

inline constexpr std::wstring_view kLocalFailedPrompt =
    L"启动本地修复失败!  如果修复失败或修复后仍有问题，建议您备份数据后重装系统";
inline constexpr std::wstring_view kOnlineFailedPrompt =
    L"启动联网修复失败! 如果修复失败或修复后仍有问题，建议您备份数据后重装系统";
inline constexpr std::wstring_view kNetworkMissingPrompt =
    L"请连接网络，否则无法完成联网修复。现仅完成本地修复！";
inline constexpr std::wstring_view kSucceededPrompt =
    L"系统修复成功，本工具调用微软内置命令进行本地和网络修复系统文件，但修复不能解决所有问题，请了解";
inline constexpr std::wstring_view kRestartPendingPrompt =
    L"有一个系统修复正在等待重新启动电脑才能完成，请重新启动电脑后再运行本工具。";

// sfc, run again after DISM, still could not repair some files; windowsFolder is the system's Windows folder,
// where sfc keeps its log.
inline std::wstring UnrepairedPrompt(std::wstring_view windowsFolder) {
    std::wstring text = L"部分系统文件已损坏且无法修复，详细信息记录在 ";
    text += windowsFolder;
    text += L"\\Logs\\CBS\\CBS.log 中。建议您备份数据后重装系统";
    return text;
}

}  // namespace repair_text
