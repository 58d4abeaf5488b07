#include "tests/fakes/FakeBuiltins.h"

#include <map>

namespace fakes {
namespace {

// Texts as the Simplified-Chinese tools print them. "out" lines are written as GBK, "outw" as UTF-16LE.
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
        {"dism",
         "out \\r\\n部署映像服务和管理工具\\r\\n版本: 10.0.19041.844\\r\\n\\r\\n\n"
         "wait 300\n"
         "out 映像版本: 10.0.19045.3803\\r\\n\\r\\n\n"
         "wait 1000\n"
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
         "wait 300\n"
         "out \\r\\n还原操作已成功完成。\\r\\n操作成功完成。\\r\\n\n"
         "exit 0\n"},
        {"dism-fail",
         "out \\r\\n部署映像服务和管理工具\\r\\n版本: 10.0.19041.844\\r\\n\\r\\n\n"
         "wait 300\n"
         "out 映像版本: 10.0.19045.3803\\r\\n\\r\\n\n"
         "wait 1000\n"
         "frame 10.0\n"
         "wait 1500\n"
         "out \\r\\n\\r\\n错误: 0x800f0954\\r\\n\\r\\nDISM 失败。未执行任何操作。\\r\\n"
         "有关详细信息，请查看日志文件。\\r\\n\\r\\nDISM 日志文件位于 "
         "C:\\\\Windows\\\\Logs\\\\DISM\\\\dism.log\\r\\n\n"
         "exit 0x800f0954\n"},
        // Into a pipe sfc prints nothing until it ends, then its whole report at once.
        {"sfc",
         "wait 20000\n"
         "sfcreport\n"
         "exit 0\n"},
        {"sfc-denied",
         "outw \\r\\n您必须是控制台会话中运行的管理员，\\r\\n才能使用 sfc 实用工具。\\r\\n\n"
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
