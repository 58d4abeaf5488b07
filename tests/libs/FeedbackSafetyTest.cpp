// What the feedback library does with what others may have written: addresses from its settings, links in
// the place of its spool, a collector that redirects or refuses, settings and manifests on other machines.
#include <winsock2.h>
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <aclapi.h>
#include <knownfolders.h>
#include <sddl.h>
#include <shlobj.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "libs/CorvaneFeedbackInformation/CFeedbackConfig.h"
#include "libs/CorvaneFeedbackInformation/CFeedbackRecord.h"
#include "libs/CorvaneFeedbackInformation/CHttpClient.h"
#include "libs/CorvaneFeedbackInformation/CRecordSpool.h"
#include "libs/CorvaneFeedbackInformation/CVerifiedFolder.h"
#include "libs/common/CUniqueHandle.h"
#include "libs/common/WebAddress.h"
#include "tests/libs/FeedbackFixture.h"

namespace {

using namespace feedback_test;

// A text and whether the check at hand says yes to it.
struct Verdict {
    const wchar_t* text;
    bool yes;
};

TEST(WebAddresses, OnlyOrdinaryWebAddressesPassTheOneCheck) {
    const Verdict cases[] = {
        {L"https://example.com/", true},
        {L"HTTP://Example.com", true},
        {L"https://example.com:8443/a/b.html?x=1&y=%E7%89%88#top", true},
        {L"https://user@example.com/~me/(1);a,b=c*+!$'", true},
        {L"http://[::1]:8080/", true},
        {L"https://example.com/a b", false},        // blank
        {L"https://example.com/\"onmouse", false},  // quote
        {L"https://example.com/a\tb", false},       // control character
        {L"https://example.com/a\r\nb", false},
        {L"https://example.com/<script>", false},
        {L"https://example.com/a|b", false},
        {L"https://example.com/a\\b", false},
        {L"https://example.com/a^b", false},
        {L"https://example.com/a`b", false},
        {L"https://example.com/{x}", false},
        {L"https://例子.com/", false},  // beyond ASCII: written percent-encoded, or not at all
        {L"https://example.com/%zz", false},
        {L"https://example.com/100%", false},
        {L"https://", false},
        {L"https:///path", false},
        {L"http:example.com", false},
        {L"file:///C:/windows/notepad.exe", false},
        {L"C:\\windows\\notepad.exe", false},
        {L"javascript:alert(1)", false},
        {L"mailto:a@b", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(web_address::IsWebAddress(c.text), c.yes) << Narrow(c.text);
        EXPECT_EQ(CHttpClient::IsWebAddress(c.text), c.yes) << Narrow(c.text);
    }
    EXPECT_FALSE(web_address::IsWebAddress(nullptr));
    EXPECT_FALSE(web_address::IsWebAddress(std::wstring(L"https://example.com/\0.exe", 25)));
}

TEST(FeedbackSettingsPlaces, PathsOnOtherMachinesAreNotRead) {
    const Verdict cases[] = {
        {L"\\\\server\\share\\feedback.ini", true},
        {L"//server/share/versions.ini", true},
        {L"\\/server/share/versions.ini", true},
        {L"\\\\?\\UNC\\server\\share\\versions.ini", true},
        {L"\\\\127.0.0.1\\c$\\versions.ini", true},
        {L"C:\\corvane\\versions.ini", false},
        {L"versions.ini", false},
        {L"\\corvane\\versions.ini", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CFeedbackConfig::IsNetworkPath(c.text), c.yes) << Narrow(c.text);
    }
}

class FeedbackSafety : public FeedbackLibrary {
protected:
    std::wstring SpoolFolder() const { return m_folder.Path() + L"\\appdata\\Corvane\\Feedback"; }
    void UseCollector(const CLoopbackHttpServer& collector) {
        WriteIni("[Service]\r\nRecordEndpoint=" + Narrow(collector.Url("/records")) + "\r\n");
    }
    // Starts `collector` answering as `mode` and makes it the library's record endpoint.
    bool Serve(CLoopbackHttpServer& collector, CLoopbackHttpServer::Mode mode) {
        if (!collector.Start()) { return false; }
        UseCollector(collector);
        collector.SetMode(mode);
        return true;
    }
    // Record(1) on a thread of its own, sent to a collector that answers late.
    struct SlowDelivery {
        CLoopbackHttpServer collector;
        std::atomic<int> result{-1};
        std::thread call;
        // A failed test leaves the call running; it ends with the collector's answer.
        ~SlowDelivery() {
            if (call.joinable()) { call.join(); }
        }
    };
    // Starts `delivery` and waits until the collector has the record; its answer is still to come.
    bool Start(SlowDelivery& delivery) {
        if (!Serve(delivery.collector, CLoopbackHttpServer::Mode::Slow)) { return false; }
        delivery.call = std::thread([this, &delivery] { delivery.result = Record(1); });
        return delivery.collector.WaitForPosts(1, 10000);
    }
    // Whether the spool is empty within six seconds: a late answer takes its record out in the background.
    bool SpoolEmptiesSoon() const {
        for (int i = 0; i < 300 && !Spooled().empty(); ++i) { Sleep(20); }
        return Spooled().empty();
    }
};

TEST_F(FeedbackSafety, SettingsAndManifestOnAnotherMachineAreRefused) {
    SetEnvironmentVariableW(L"CORVANE_FEEDBACK_INI", L"\\\\rz-nowhere.invalid\\share\\feedback.ini");
    EXPECT_EQ(Init(), 0);
    SetEnvironmentVariableW(L"CORVANE_FEEDBACK_INI", Ini().c_str());
    m_folder.WriteFile(L"versions.ini", "[10027]\r\nVersion=9.9\r\n");
    WriteIni("[Service]\r\nUpdateManifest=" + Narrow(m_folder.Path()) + "\\versions.ini\r\n");
    ASSERT_EQ(NewVersion(), 3) << "the same manifest from this machine is read";
    WriteIni("[Service]\r\nUpdateManifest=\\\\rz-nowhere.invalid\\share\\versions.ini\r\n");
    EXPECT_EQ(NewVersion(), 0);
}

// The record is in the spool before the collector sees it: a close, crash or kill during the send cannot
// lose it. The late answer then takes it out.
TEST_F(FeedbackSafety, EachRecordIsKeptBeforeItIsSentAndTakenOutOnDelivery) {
    SlowDelivery delivery;
    ASSERT_TRUE(Start(delivery));
    const std::vector<std::string> spooledWhileSending = Spooled();
    delivery.call.join();
    ASSERT_EQ(spooledWhileSending.size(), 1u) << "the collector had the record before the spool did";
    EXPECT_EQ(spooledWhileSending[0], delivery.collector.Posted()[0]);
    EXPECT_EQ(delivery.result, 1);
    EXPECT_TRUE(SpoolEmptiesSoon()) << "the late answer takes the delivered record out";
}

// Another program reading the spool when the late answer comes (a virus scanner, a backup) holds it without
// sharing its deletion: the removal of the last record waits for it instead of leaving the record behind to
// be sent a second time.
TEST_F(FeedbackSafety, ADeliveredRecordLeavesTheSpoolOnceAReaderLetsItGo) {
    SlowDelivery delivery;
    ASSERT_TRUE(Start(delivery));
    CUniqueHandle reader(CreateFileW(Spool().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
    delivery.call.join();
    ASSERT_TRUE(reader);
    EXPECT_EQ(delivery.result, 1);
    // Held past the collector's late answer, then let go within the time the removal waits (2 s): timed from
    // the answer itself, since the call may return late on a busy machine.
    ASSERT_TRUE(delivery.collector.WaitForAnswers(1, CLoopbackHttpServer::kSlowMs + 10000));
    Sleep(300);
    EXPECT_EQ(Spooled().size(), 1u) << "the record stays while the reader holds the spool";
    reader.Reset();
    EXPECT_TRUE(SpoolEmptiesSoon()) << "the delivered record is taken out once the reader has let go";
}

// With another record kept beside it, taking a delivered record out means moving a new spool over the old
// one, which the system refuses while anyone has the old one open, even a reader that shares its deletion
// (as scanners and indexers do). The move is tried again until the reader lets go; given up at once, the
// delivered record stayed and was sent a second time at the next start.
TEST_F(FeedbackSafety, ARecordIsTakenOutOfASpoolWithOthersOnceAReaderLetsItGo) {
    const DWORD readers[] = {FILE_SHARE_READ | FILE_SHARE_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};
    for (DWORD share : readers) {
        SCOPED_TRACE(share);
        CRecordSpool spool(m_folder.Path() + L"\\appdata", L"Corvane\\Feedback");
        const std::string kept = CFeedbackRecord::Make(L"10027", L"1.0", 1, L"1", L"kept");
        const std::string delivered = CFeedbackRecord::Make(L"10027", L"1.0", 2, L"2", L"delivered");
        ASSERT_TRUE(spool.Append(kept));
        ASSERT_TRUE(spool.Append(delivered));

        CUniqueHandle reader(
            CreateFileW(Spool().c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(reader);
        std::thread release([&] {
            Sleep(500);
            reader.Reset();
        });
        const bool removed = spool.Remove(CFeedbackRecord::IdOf(delivered));
        release.join();
        EXPECT_TRUE(removed);
        EXPECT_EQ(spool.Records(), std::vector<std::string>{kept});

        ASSERT_TRUE(DeleteFileW(Spool().c_str()));
    }
}

// The spool's place comes from the user's profile as the system keeps it, whatever the environment says.
TEST(FeedbackSpoolPlace, TheBaseIsTheProfilesLocalAppDataNotTheEnvironments) {
    wchar_t localAppData[MAX_PATH] = {};
    wchar_t userProfile[MAX_PATH] = {};
    GetEnvironmentVariableW(L"LOCALAPPDATA", localAppData, MAX_PATH);
    GetEnvironmentVariableW(L"USERPROFILE", userProfile, MAX_PATH);
    SetEnvironmentVariableW(L"LOCALAPPDATA", L"C:\\rz-planted-appdata");
    SetEnvironmentVariableW(L"USERPROFILE", L"C:\\rz-planted-profile");
    PWSTR profile = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DONT_VERIFY, nullptr, &profile)));
    const std::wstring expected = std::wstring(profile) + L"\\AppData\\Local";
    CoTaskMemFree(profile);
    EXPECT_EQ(CRecordSpool::TokenBase(), expected);
    EXPECT_EQ(CRecordSpool::TokenBase().find(L"rz-planted"), std::wstring::npos);
    SetEnvironmentVariableW(L"LOCALAPPDATA", localAppData);
    SetEnvironmentVariableW(L"USERPROFILE", userProfile);
}

// Creates `name` as a mutex owned by the built-in Users group, as a program of the user's could, and holds
// it. Null when the system does not let this process give an object that owner.
CUniqueHandle SquatLock(const std::wstring& name) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"O:BUD:(A;;GA;;;WD)", SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        return {};
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    CUniqueHandle mutex(CreateMutexW(&attributes, TRUE, name.c_str()));
    LocalFree(descriptor);
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR actual = nullptr;
    const bool ownedByUsers = mutex &&
                              GetSecurityInfo(mutex.Get(), SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION,
                                              &owner, nullptr, nullptr, nullptr, &actual) == ERROR_SUCCESS &&
                              IsWellKnownSid(owner, WinBuiltinUsersSid);
    LocalFree(actual);
    return ownedByUsers ? std::move(mutex) : CUniqueHandle();
}

// A lock of the spool's name that a user's program made first and holds would make every spool call wait
// for it: the record is sent without the spool instead.
TEST_F(FeedbackSafety, ALockSomeoneElseMadeFirstIsNotWaitedFor) {
    CLoopbackHttpServer collector;
    ASSERT_TRUE(Serve(collector, CLoopbackHttpServer::Mode::Answer));
    CUniqueHandle squatted = SquatLock(CRecordSpool::LockName(L"Spool", SpoolFolder()));
    ASSERT_TRUE(squatted) << "a lock of the spool's name owned by the Users group could not be made";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Record(1), 1) << "delivered without the spool";
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_LT(ms, 10000) << "the held lock was waited for";
    EXPECT_EQ(collector.Posted().size(), 1u);
    EXPECT_EQ(GetFileAttributesW(Spool().c_str()), INVALID_FILE_ATTRIBUTES) << "nothing was spooled";
}

// Whose objects the spool trusts when it finds them already there: a lock or a folder a user's program made
// first is the user's to hold or edit. Shown on locks: Wine keeps the owner of kernel objects but reports
// every file as its Unix user's (a folder's owner cannot be shown here; on Windows the folder's check is the
// same).
TEST(FeedbackSpoolOwners, OnlyTheSystemAdministratorsAndThisProcessAreTrustedOwners) {
    const struct {
        const char* name;
        const wchar_t* descriptor;  // SDDL of the object, owner first ("" for the process's defaults)
        bool trusted;
    } cases[] = {
        {"made by this process", L"D:(A;;GA;;;WD)", true},
        {"owned by the system", L"O:SYD:(A;;GA;;;WD)", true},
        {"owned by the administrators", L"O:BAD:(A;;GA;;;WD)", true},
        {"owned by the Users group", L"O:BUD:(A;;GA;;;WD)", false},
        {"owned by everyone", L"O:WDD:(A;;GA;;;WD)", false},
        {"owned by a guest", L"O:BGD:(A;;GA;;;WD)", false},
    };
    for (const auto& c : cases) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.descriptor, SDDL_REVISION_1,
                                                                         &descriptor, nullptr));
        SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
        CUniqueHandle mutex(CreateMutexW(&attributes, FALSE, nullptr));
        LocalFree(descriptor);
        ASSERT_TRUE(mutex) << c.name;
        EXPECT_EQ(CVerifiedFolder::HasTrustedOwner(mutex.Get(), SE_KERNEL_OBJECT), c.trusted) << c.name;
    }
}

// WinHTTP would resend the POST as a GET without its body and count the target's 200 as delivery.
TEST_F(FeedbackSafety, ARedirectingCollectorIsNoDelivery) {
    CLoopbackHttpServer collector;
    ASSERT_TRUE(Serve(collector, CLoopbackHttpServer::Mode::Redirect));
    EXPECT_EQ(Record(1), 1) << "kept";
    EXPECT_EQ(Spooled().size(), 1u);
    EXPECT_EQ(collector.Requests(), std::vector<std::string>{"POST /records"})
        << "the redirect is not followed";
    // The spool is sent again at the next start, and again not followed.
    ASSERT_EQ(Init(), 1);
    for (int i = 0; i < 250 && collector.Requests().size() < 2; ++i) { Sleep(20); }
    Sleep(300);
    EXPECT_EQ(collector.Requests(), (std::vector<std::string>{"POST /records", "POST /records"}));
    EXPECT_EQ(Spooled().size(), 1u);
}

// The manifest comes from the address the settings name or from nowhere: a server that points elsewhere could
// otherwise announce any version and send the user to any download.
TEST_F(FeedbackSafety, ARedirectedManifestMeansNoNewerVersionKnown) {
    CLoopbackHttpServer server;
    ASSERT_TRUE(server.Start());
    server.Serve("/versions.ini", "[10027]\r\nVersion=9.0.0.0\r\n");
    WriteIni("[Service]\r\nUpdateManifest=" + Narrow(server.Url("/versions.ini")) + "\r\n");
    ASSERT_EQ(NewVersion(), 3) << "served directly, the newer version is known";

    server.SetMode(CLoopbackHttpServer::Mode::Redirect);
    const size_t before = server.Requests().size();
    EXPECT_EQ(NewVersion(), 0);
    const std::vector<std::string> requests = server.Requests();
    EXPECT_EQ(
        std::vector<std::string>(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end()),
        std::vector<std::string>{"GET /versions.ini"})
        << "the redirect is not followed";
}

TEST_F(FeedbackSafety, ARecordTheCollectorRefusesDoesNotHoldUpTheOthers) {
    CLoopbackHttpServer collector;
    ASSERT_TRUE(collector.Start());
    UseCollector(collector);
    collector.Stop();
    ASSERT_EQ(Record(1, L"1"), 1);
    ASSERT_EQ(Record(2, L"2"), 1);
    const std::vector<std::string> spooled = Spooled();
    ASSERT_EQ(spooled.size(), 2u);

    collector.SetMode(CLoopbackHttpServer::Mode::RefuseFirst);
    ASSERT_TRUE(collector.Start());  // the same address again
    ASSERT_EQ(Init(), 1);
    ASSERT_TRUE(collector.WaitForPosts(1, 10000)) << "the record after the refused one is sent";
    EXPECT_EQ(collector.Posted()[0], spooled[1]);
    for (int i = 0; i < 100 && Spooled().size() != 1; ++i) { Sleep(20); }
    EXPECT_EQ(Spooled(), std::vector<std::string>{spooled[0]}) << "the refused record is kept for later";

    // The next start, the collector takes it.
    ASSERT_EQ(Init(), 1);
    ASSERT_TRUE(collector.WaitForPosts(2, 10000));
    EXPECT_EQ(collector.Posted()[1], spooled[0]);
    for (int i = 0; i < 100 && !Spooled().empty(); ++i) { Sleep(20); }
    EXPECT_TRUE(Spooled().empty());
}

TEST_F(FeedbackSafety, TheSpoolKeepsTheNewestRecordsWithinItsLimits) {
    CLoopbackHttpServer collector;
    ASSERT_TRUE(collector.Start());
    UseCollector(collector);
    collector.Stop();
    const int made = static_cast<int>(CRecordSpool::kMaxRecords) + 5;
    for (int i = 0; i < made; ++i) { ASSERT_EQ(Record(1, std::to_wstring(i).c_str()), 1) << i; }
    const std::vector<std::string> spooled = Spooled();
    ASSERT_EQ(spooled.size(), CRecordSpool::kMaxRecords);
    EXPECT_NE(spooled.front().find("\"deviceText\":\"5\""), std::string::npos) << spooled.front();
    EXPECT_NE(spooled.back().find("\"deviceText\":\"" + std::to_string(made - 1) + "\""), std::string::npos);
    EXPECT_LE(ReadAll(Spool()).size(), CRecordSpool::kMaxBytes);

    // A long record: the byte limit holds as well.
    const std::wstring longDevice(4000, L'7');
    for (int i = 0; i < 20; ++i) { ASSERT_EQ(Record(1, longDevice.c_str()), 1); }
    EXPECT_LE(ReadAll(Spool()).size(), CRecordSpool::kMaxBytes);
    EXPECT_NE(Spooled().back().find(Narrow(longDevice)), std::string::npos);
}

// records.jsonl as a second name of some other file (a hard link, which Wine can make): the spool neither
// writes into it nor reads a record out of it, and leaves the other file as it was.
TEST_F(FeedbackSafety, ASpoolThatIsALinkToAnotherFileIsRefused) {
    CLoopbackHttpServer collector;
    ASSERT_TRUE(collector.Start());
    UseCollector(collector);
    ASSERT_EQ(CreateDirectoryW((m_folder.Path() + L"\\appdata\\Corvane").c_str(), nullptr), TRUE);
    ASSERT_EQ(CreateDirectoryW(SpoolFolder().c_str(), nullptr), TRUE);
    const std::string precious =
        "{\"recordId\":\"someone-elses\",\"toolId\":\"1\",\"version\":\"1\",\"answerKind\":1,"
        "\"timeText\":\"1\",\"deviceText\":\"1\"}\n";
    m_folder.WriteFile(L"outside.txt", precious);
    ASSERT_TRUE(CreateHardLinkW(Spool().c_str(), (m_folder.Path() + L"\\outside.txt").c_str(), nullptr));

    ASSERT_EQ(Init(), 1);
    Sleep(500);
    EXPECT_TRUE(collector.Posted().empty()) << "nothing is read through the link";
    collector.Stop();
    EXPECT_EQ(Record(1), 0) << "neither delivered nor kept";
    EXPECT_EQ(ReadAll(m_folder.Path() + L"\\outside.txt"), precious);
    EXPECT_TRUE(CRecordSpool(m_folder.Path() + L"\\appdata", L"Corvane\\Feedback").Records().empty());
}

// A junction in the place of the spool's folder. Wine 8 cannot make one (the test then says so and
// skips); Windows can, and the spool must refuse it.
TEST_F(FeedbackSafety, ASpoolFolderThatIsAJunctionIsRefused) {
    const std::wstring target = m_folder.Path() + L"\\elsewhere";
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((m_folder.Path() + L"\\appdata\\Corvane").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(SpoolFolder().c_str(), nullptr));
    HANDLE folder = CreateFileW(SpoolFolder().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);
    // A mount-point reparse buffer: \??\<target>, then the print name.
    const std::wstring substitute = L"\\??\\" + target;
    std::vector<unsigned char> buffer(8 + 8 + (substitute.size() + 2) * sizeof(wchar_t));
    auto* words = reinterpret_cast<USHORT*>(buffer.data());
    *reinterpret_cast<DWORD*>(buffer.data()) = IO_REPARSE_TAG_MOUNT_POINT;
    words[2] = static_cast<USHORT>(buffer.size() - 8);
    words[4] = 0;
    words[5] = static_cast<USHORT>(substitute.size() * sizeof(wchar_t));
    words[6] = static_cast<USHORT>((substitute.size() + 1) * sizeof(wchar_t));
    words[7] = 0;
    memcpy(buffer.data() + 16, substitute.c_str(), substitute.size() * sizeof(wchar_t));
    DWORD returned = 0;
    const BOOL made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                      static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    CloseHandle(folder);
    if (!made) { GTEST_SKIP() << "this system cannot make a junction (Wine 8 cannot)"; }

    CLoopbackHttpServer collector;
    ASSERT_TRUE(collector.Start());
    UseCollector(collector);
    collector.Stop();
    EXPECT_EQ(Record(1), 0);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((target + L"\\*.*").c_str(), &found);
    int entries = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0) { ++entries; }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    EXPECT_EQ(entries, 0) << "nothing written where the junction points";
}

}  // namespace
