#include "tests/fakes/FakeBuiltins.h"

#include <map>

namespace fakes {
namespace {

// A DISM run: the banner and image version every captured run begins with, then `rest`.
std::string DismRun(const char* rest) {
    return std::string(
               "out \\r\\n部署映像服务和管理工具\\r\\n版本: 10.0.19041.844\\r\\n\\r\\n\n"
               "wait 300\n"
               "out 映像版本: 10.0.19045.3803\\r\\n\\r\\n\n"
               "wait 1000\n") +
           rest;
}

// Texts as the Simplified-Chinese tools print them, taken from captured runs unless a comment says otherwise.
// "out" lines are written as GBK, "outw" as UTF-16LE.
const std::map<std::string, std::string>& Builtins() {
    static const std::map<std::string, std::string> scripts = {
        {"ping",
         "out \\r\\n正在 Ping %HOST% [1.2.3.4] 具有 32 字节的数据:\\r\\n\n"
         "wait 10\n"
         "out 来自 1.2.3.4 的回复: 字节=32 时间=7ms TTL=56\\r\\n\n"
         "wait 1000\n"
         "out 来自 1.2.3.4 的回复: 字节=32 时间=7ms TTL=56\\r\\n\n"
         "wait 1000\n"
         "out 来自 1.2.3.4 的回复: 字节=32 时间=7ms TTL=56\\r\\n\n"
         "wait 1000\n"
         "out 来自 1.2.3.4 的回复: 字节=32 时间=7ms TTL=56\\r\\n\n"
         "out \\r\\n1.2.3.4 的 Ping 统计信息:\\r\\n"
         "    数据包: 已发送 = 4，已接收 = 4，丢失 = 0 (0% 丢失)，\\r\\n"
         "往返行程的估计时间(以毫秒为单位):\\r\\n"
         "    最短 = 7ms，最长 = 7ms，平均 = 7ms\\r\\n\n"
         "exit 0\n"},
        {"ping-timeout",
         "out \\r\\n正在 Ping %HOST% [1.2.3.4] 具有 32 字节的数据:\\r\\n\n"
         "wait 4000\n"
         "out 请求超时。\\r\\n\n"
         "wait 4000\n"
         "out 请求超时。\\r\\n\n"
         "wait 4000\n"
         "out 请求超时。\\r\\n\n"
         "wait 4000\n"
         "out 请求超时。\\r\\n\n"
         "out \\r\\n1.2.3.4 的 Ping 统计信息:\\r\\n"
         "    数据包: 已发送 = 4，已接收 = 0，丢失 = 4 (100% 丢失)，\\r\\n\n"
         "exit 1\n"},
        {"ping-nohost",
         "out Ping 请求找不到主机 %HOST%。请检查该名称，然后重试。\\r\\n\n"
         "exit 1\n"},
        // Answers that are no echo reply: from a router on the way, without "TTL=".
        {"ping-unreachable",
         "out \\r\\n正在 Ping %HOST% [1.2.3.4] 具有 32 字节的数据:\\r\\n\n"
         "wait 10\n"
         "out 来自 192.168.1.5 的回复: 无法访问目标主机。\\r\\n\n"
         "wait 1000\n"
         "out 来自 192.168.1.5 的回复: 无法访问目标主机。\\r\\n\n"
         "wait 1000\n"
         "out 来自 192.168.1.5 的回复: 无法访问目标主机。\\r\\n\n"
         "wait 1000\n"
         "out 来自 192.168.1.5 的回复: 无法访问目标主机。\\r\\n\n"
         "exit 0\n"},
        {"ping-ttl-expired",
         "out \\r\\n正在 Ping %HOST% [1.2.3.4] 具有 32 字节的数据:\\r\\n\n"
         "wait 10\n"
         "out 来自 10.0.0.1 的回复: TTL 传输中过期。\\r\\n\n"
         "wait 1000\n"
         "out 来自 10.0.0.1 的回复: TTL 传输中过期。\\r\\n\n"
         "wait 1000\n"
         "out 来自 10.0.0.1 的回复: TTL 传输中过期。\\r\\n\n"
         "wait 1000\n"
         "out 来自 10.0.0.1 的回复: TTL 传输中过期。\\r\\n\n"
         "exit 1\n"},
        // The success text follows the 100.0 % bar on its line (whether a blank stands between: inferred).
        {"dism", DismRun("frame 0.1\n"
                         "wait 1500\n"
                         "frame 5.1\n"
                         "wait 1500\n"
                         "frame 18.5\n"
                         "wait 1500\n"
                         "frame 29.4\n"
                         "wait 1500\n"
                         "frame 43.7\n"
                         "wait 1500\n"
                         "frame 62.3\n"
                         "wait 1500\n"
                         "frame 84.9\n"
                         "wait 1500\n"
                         "frame 100.0\n"
                         "out \\x20还原操作已成功完成。\\r\\n操作成功完成。\\r\\n\n"
                         "exit 0\n")},
        // An error before 100 % (the exit code is not confirmed).
        {"dism-fail",
         DismRun("frame 10.0\n"
                 "wait 1500\n"
                 "out \\r\\n\\r\\n错误: 0x800f0915\\r\\n\\r\\n在任何位置都找不到修复内容。\\r\\n\\r\\n"
                 "可以在 C:\\\\Windows\\\\Logs\\\\DISM\\\\dism.log 上找到 DISM 日志文件\\r\\n\n"
                 "exit 0x800f0915\n")},
        // As captured runs fail: the 100.0 % frame first, the error after it.
        {"dism-fail-after-100",
         DismRun("frame 0.1\n"
                 "wait 1500\n"
                 "frame 62.3\n"
                 "wait 2000\n"
                 "frame 100.0\n"
                 "wait 2500\n"
                 "out \\r\\n\\r\\n错误: 0x800f081f\\r\\n\\r\\n找不到源文件。\\r\\n\\r\\n"
                 "可以在 C:\\\\Windows\\\\Logs\\\\DISM\\\\dism.log 上找到 DISM 日志文件\\r\\n\n"
                 "exit 0x800f081f\n")},
        // Ended without its 100.0 frame and without an error text, as when it is ended from the task manager
        // or crashes (the exit code is not known).
        {"dism-ended-early", DismRun("frame 0.1\n"
                                     "wait 1500\n"
                                     "frame 18.5\n"
                                     "wait 1500\n"
                                     "frame 30.0\n"
                                     "wait 1500\n"
                                     "exit 1\n")},
        // Sitting at 62.3 % while it downloads (tens of minutes on real systems; two minutes here), then on
        // to success.
        {"dism-stall", DismRun("frame 0.1\n"
                               "wait 1500\n"
                               "frame 62.3\n"
                               "wait 120000\n"
                               "frame 84.9\n"
                               "wait 1500\n"
                               "frame 100.0\n"
                               "out \\x20还原操作已成功完成。\\r\\n操作成功完成。\\r\\n\n"
                               "exit 0\n")},
        // The last frame handed over in two writes, cut inside "100.0" (the reader sees two reads); nothing
        // in DISM's writes prevents it.
        {"dism-split-100", DismRun("frame 0.1\n"
                                   "wait 1500\n"
                                   "frame 62.3\n"
                                   "wait 1500\n"
                                   "framesplit 100.0 30 300\n"
                                   "out \\x20还原操作已成功完成。\\r\\n操作成功完成。\\r\\n\n"
                                   "exit 0\n")},
        // Two frames in one write, the last one 100.0.
        {"dism-two-frames", DismRun("frame 0.1\n"
                                    "wait 1500\n"
                                    "frame 62.3\n"
                                    "wait 1500\n"
                                    "frames 84.9 100.0\n"
                                    "out \\x20还原操作已成功完成。\\r\\n操作成功完成。\\r\\n\n"
                                    "exit 0\n")},
        // Windows 7's DISM, which has no /RestoreHealth: its banner with the image version 6.1, then
        // error 87. The English "Error: 87" with "The restorehealth option is unknown." is confirmed; the
        // Chinese line after "错误: 87" is not, nor is the exit code.
        {"dism-win7",
         "out \\r\\n部署映像服务和管理工具\\r\\n版本: 6.1.7600.16385\\r\\n\\r\\n\n"
         "wait 300\n"
         "out 映像版本: 6.1.7601.17514\\r\\n\\r\\n\n"
         "wait 300\n"
         "out \\r\\n错误: 87\\r\\n\\r\\nrestorehealth 选项未知。\\r\\n"
         "有关详细信息，请运行 DISM.exe /? 参考帮助。\\r\\n\\r\\n"
         "可以在 C:\\\\Windows\\\\Logs\\\\DISM\\\\dism.log 上找到 DISM 日志文件\\r\\n\n"
         "exit 87\n"},
        // sfc's report (UTF-16LE) delivered in the three ways a pipe may see it. How the real sfc groups its
        // writes is not known: one write at the end (the default), streamed from the first second, or in the
        // C runtime's 4 KiB blocks (an English report, the only one longer than a block).
        {"sfc",
         "wait 20000\n"
         "sfcreport\n"
         "exit 0\n"},
        {"sfc-stream",
         "sfcstream 30000\n"
         "exit 0\n"},
        {"sfc-blocks",
         "sfcblocks 30000 english\n"
         "exit 0\n"},
        // The refusal without administrator rights: the English text is confirmed, the Chinese one is not,
        // nor is the exit code.
        {"sfc-denied",
         "outw \\r\\nYou must be an administrator running a console session in order to use the sfc "
         "utility.\\r\\r\\n\n"
         "exit 1\n"},
        // Verdicts that leave files broken (the Chinese wordings are not confirmed, the English ones are).
        {"sfc-unrepaired",
         "wait 20000\n"
         "sfcreport unrepaired\n"
         "exit 0\n"},
        {"sfc-not-performed",
         "wait 20000\n"
         "sfcreport not-performed\n"
         "exit 0\n"},
        // A repair waiting for a restart: sfc says so at once and ends. The English text is confirmed, the
        // Chinese one is not, nor is the exit code.
        {"sfc-pending",
         "outw \\r\\n有一个系统修复挂起，需要重新启动才能完成。\\r\\r\\n重新启动 Windows 并再次运行 "
         "sfc。\\r\\r\\n\n"
         "exit 1\n"},
        {"sfc-pending-english",
         "outw \\r\\nThere is a system repair pending which requires reboot to complete.  Restart Windows "
         "and "
         "run sfc again.\\r\\r\\n\n"
         "exit 1\n"},
        {"timeout", "timeout\n"},
    };
    return scripts;
}

}  // namespace

std::string BuiltinScenario(const std::string& name) {
    auto it = Builtins().find(name);
    return it == Builtins().end() ? std::string() : it->second;
}

}  // namespace fakes
