// Random console output in random phases through whole repair runs: the controller must not crash, the
// progress it publishes stays within 0..100, and each repair gives at most one result. The seed is fixed so
// a failure repeats; RZ_FAULT_SEED and RZ_FAULT_RUNS choose others for longer runs by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/repair/RepairRig.h"

namespace repair_test {
namespace {

const std::string kImageVersion = "\xD3\xB3\xCF\xF1\xB0\xE6\xB1\xBE";  // 映像版本
const std::string kError = "\xB4\xED\xCE\xF3";                         // 错误
const std::string kPingReply =
    "\xC0\xB4\xD7\xD4 93.184.216.34 \xB5\xC4\xBB\xD8\xB8\xB4: \xD7\xD6\xBD\xDA=32 TTL=56\r\n";
const std::string kPingTimeout = "\xC7\xEB\xC7\xF3\xB3\xAC\xCA\xB1\xA1\xA3\r\n";  // 请求超时。

const std::wstring kLocalFailed = L"启动本地修复失败";
const std::wstring kOnlineFailed = L"启动联网修复失败";
const std::wstring kNetworkMissing = L"请连接网络";
const std::wstring kSucceeded = L"系统修复成功";

unsigned EnvNumber(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10))
                                            : fallback;
}

// Pieces as the servicing tools and broken ones print them. Only DISM-like percentages carry a "%", so any
// percentage outside 0..100 would come from the controller, not from the input.
class PieceMaker {
public:
    explicit PieceMaker(std::mt19937& random) : m_random(random) {}

    std::string Make() {
        switch (Pick(12)) {
            case 0:
                return Junk(Pick(64));
            case 1:
                return Junk(2990 + Pick(21));  // around the end-of-sfc size
            case 2:
                return Junk(Pick(8)) + kImageVersion + Junk(Pick(8));
            case 3:
                return Junk(Pick(3)) + kError + Junk(Pick(8));
            case 4:
                return Percent();
            case 5:
                return Junk(Pick(4)) + std::string(1, '\0') + Percent();
            case 6:
                return Percent() + Percent();
            case 7:
                return Pick(2) ? kPingReply : kPingTimeout;
            case 8:
                return "[" + std::string(26, '=') + "100.0%" + std::string(26, '=') + "]\r\n";
            case 9:
                return std::string(Pick(4), '\0');
            case 10:
                return Junk(Pick(4)) + kImageVersion + "\r\n" + Percent() + "\r\n" + kError;
            default:
                return Junk(3000 + Pick(3000));
        }
    }

    unsigned Pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(m_random); }

private:
    std::string Junk(unsigned length) {
        std::string bytes(length, ' ');
        for (char& c : bytes) {
            do { c = static_cast<char>(Pick(256)); } while (c == '%');
        }
        return bytes;
    }
    std::string Percent() {
        const unsigned whole = Pick(101);
        std::ostringstream text;
        text << "[" << std::string(Pick(30), Pick(2) ? '=' : ' ') << (Pick(2) ? "=" : " ")
             << std::string(Pick(3), ' ') << whole;
        if (whole < 100 || Pick(2)) { text << "." << Pick(whole < 100 ? 10 : 1); }
        text << "%" << std::string(Pick(30), '=') << "]";
        return text.str();
    }

    std::mt19937& m_random;
};

std::string Dump(const EventLog& log, size_t mark) {
    std::string text;
    for (const LogEntry& entry : log.Since(mark)) {
        text += std::to_string(entry.ms) + " ";
        for (wchar_t c : entry.text.substr(0, 60)) { text += c < 128 ? static_cast<char>(c) : '?'; }
        text += "\n";
    }
    return text;
}

struct RunCounts {
    int local = 0;
    int network = 0;  // the hand-over's notice, a result of its own after the Windows 7 success
    int online = 0;
    int feedback = 0;
    int successes = 0;
};

// Results since the last click, by the repair they belong to. The success prompt before DISM is sent is
// the local repair's (Windows 7 succeeds at the hand-over); after it, the online repair's.
RunCounts CountResults(const std::vector<std::wstring>& texts) {
    RunCounts counts;
    bool dismSent = false;
    for (const std::wstring& text : texts) {
        if (text.rfind(L"send DISM", 0) == 0) { dismSent = true; }
        if (text.rfind(L"prompt ", 0) == 0) {
            const bool success = text.find(kSucceeded) != std::wstring::npos;
            if (success) { ++counts.successes; }
            if (text.find(kLocalFailed) != std::wstring::npos || (success && !dismSent)) { ++counts.local; }
            if (text.find(kNetworkMissing) != std::wstring::npos) { ++counts.network; }
            if (text.find(kOnlineFailed) != std::wstring::npos || (success && dismSent)) { ++counts.online; }
        } else if (text.rfind(L"feedback ", 0) == 0) {
            ++counts.feedback;
        }
    }
    return counts;
}

TEST(OutputRandomInput, RandomPiecesInRandomPhasesKeepProgressAndResultsSound) {
    const unsigned seed = EnvNumber("RZ_FAULT_SEED", 20261213);
    const unsigned runs = EnvNumber("RZ_FAULT_RUNS", 100);
    std::mt19937 random(seed);
    PieceMaker pieces(random);
    int clicks = 0, onlinePhases = 0, results = 0;

    for (unsigned run = 0; run < runs; ++run) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run));
        RepairRig rig;
        const unsigned ping = pieces.Pick(3);
        if (ping == 0) { rig.console.Script("ping", {{30, kPingReply}}); }
        if (ping == 1) { rig.console.Script("ping", {{30, kPingTimeout}}); }
        rig.console.processState = pieces.Pick(4) == 0 ? 0 : 1;
        if (pieces.Pick(4) == 0) { rig.console.systemName = "Microsoft Windows 7"; }
        rig.controller->StartUp("example.test");
        ASSERT_TRUE(rig.clock.WaitForParkedMonitor());

        size_t runStart = rig.log.Size();
        bool sawOnline = false;
        for (int action = 0; action < 120; ++action) {
            const unsigned what = pieces.Pick(11);
            if (what < 5) {
                const std::string piece = pieces.Make();
                // Lengths of zero and below, and cut pieces, as a broken caller could hand them over.
                const int length =
                    pieces.Pick(20) == 0 ? -static_cast<int>(pieces.Pick(2)) : static_cast<int>(piece.size());
                // Through the callback the controller registered, as the console library hands it over.
                EXPECT_EQ(rig.console.Deliver(piece.data(), length), 1);
            } else if (what < 9) {
                rig.Step(static_cast<int>(1 + pieces.Pick(pieces.Pick(4) == 0 ? 60 : 3)));
            } else if (what == 9) {
                // The running command's process ends (sfc and DISM are judged by their command's end).
                rig.console.EndCommand();
            } else if (rig.button.Enabled()) {
                const RunCounts counts = CountResults(rig.TextsSince(runStart));
                EXPECT_LE(counts.local, 1);
                EXPECT_LE(counts.network, 1);
                EXPECT_LE(counts.online, 1);
                results += counts.local + counts.network + counts.online;
                runStart = rig.log.Size();
                rig.controller->OnBnClickedLocal();
                ++clicks;
            }
            const CRepairControllerTestAccess::RunState state = rig.State();
            sawOnline = sawOnline || state.phase == PhaseOnlineRepair;
            const int percent = rig.progress.Percent();
            ASSERT_GE(percent, 0);
            ASSERT_LE(percent, 100);
            ASSERT_GE(state.localPercent, 0);
            ASSERT_LE(state.localPercent, 100);
            const RunCounts counts = CountResults(rig.TextsSince(runStart));
            ASSERT_TRUE(counts.local <= 1 && counts.network <= 1 && counts.online <= 1 &&
                        counts.feedback == counts.successes)
                << "results of one run: local " << counts.local << ", network " << counts.network
                << ", online " << counts.online << ", records " << counts.feedback << " for "
                << counts.successes << " successes\n"
                << Dump(rig.log, runStart);
        }
        const RunCounts counts = CountResults(rig.TextsSince(runStart));
        results += counts.local + counts.network + counts.online;
        onlinePhases += sawOnline ? 1 : 0;
    }
    // The walk must actually reach the places it is meant to shake.
    EXPECT_GT(clicks, static_cast<int>(runs));
    EXPECT_GT(onlinePhases, static_cast<int>(runs) / 10);
    EXPECT_GT(results, static_cast<int>(runs) / 2);
    std::printf("runs %u, clicks %d, runs reaching DISM %d, results %d\n", runs, clicks, onlinePhases,
                results);
}

}  // namespace
}  // namespace repair_test
