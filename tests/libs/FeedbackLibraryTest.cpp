// CorvaneFeedbackInformation.dll through the program's binding, with its settings in a temporary INI
// (CORVANE_FEEDBACK_INI), its spool in a temporary folder (CORVANE_FEEDBACK_SPOOL_BASE) and a loopback HTTP
// server as the network.
#include <winsock2.h>
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "feedback/CFeedbackLibrary.h"
#include "libs/CorvaneFeedbackInformation/CAddressOpener.h"
#include "libs/CorvaneFeedbackInformation/CDottedVersion.h"
#include "libs/CorvaneFeedbackInformation/CFeedbackRecord.h"
#include "tests/libs/CFakeTools.h"
#include "tests/libs/FeedbackFixture.h"

namespace {

using namespace feedback_test;

// The three empty classes only give the tests separate suite names. Google Test builds a new
// fixture object for each test, so each one starts with its own temporary folder, no settings file
// and a freshly loaded library.
class FeedbackSettings : public FeedbackLibrary {};
class FeedbackUpdate : public FeedbackLibrary {};
class FeedbackRecords : public FeedbackLibrary {};

TEST_F(FeedbackSettings, InitFillsTheSixStringsAndLeavesTheUnsetOnesEmpty) {
    WriteIni(
        "[Info]\r\nText1=https://example.com/agreement.html\r\nText3=https://example.com/tools\r\n"
        "Text5=" +
        std::string(1100, 'x') + "\r\n");
    // Left unzeroed and then filled with X, so that an empty string after the call proves the
    // library cleared it. The 1100 characters of Text5 are more than the 1023 that fit before the
    // terminator.
    FeedbackInfo info;
    for (auto& text : info.text) {
        wmemset(text, L'X', 1023);
        // The terminator keeps the comparisons below within the array even if the library leaves a
        // string untouched; such a string then shows up as 1023 X.
        text[1023] = L'\0';
    }
    ASSERT_EQ(m_library.InitFreedbackDll(&info), 1);
    EXPECT_STREQ(info.text[1], L"https://example.com/agreement.html");
    EXPECT_STREQ(info.text[3], L"https://example.com/tools");
    for (int i : {0, 2, 4}) { EXPECT_STREQ(info.text[i], L"") << i; }
    EXPECT_STREQ(info.text[5], L"") << "a value too long to keep whole is not used";

    EXPECT_EQ(m_library.InitFreedbackDll(nullptr), 0);
    // Settings that exist but cannot be read; a settings file named but missing.
    SetEnvironmentVariableW(L"CORVANE_FEEDBACK_INI", m_folder.Path().c_str());
    // The variable now names a folder, which exists but is no readable file. It is changed after
    // Load, so this relies on the library looking it up again at each call.
    EXPECT_EQ(Init(), 0);
    SetEnvironmentVariableW(L"CORVANE_FEEDBACK_INI", (m_folder.Path() + L"\\missing.ini").c_str());
    EXPECT_EQ(Init(), 0);
}

TEST_F(FeedbackUpdate, VersionCheckAgainstAManifestFile) {
    struct Case {
        std::string manifest;
        int expected;
    };
    // NewVersion asks for 1.6.22.1104; 3 means the manifest has a newer one, 0 covers equal,
    // older, absent and malformed. The first differing part decides: 1.6.23 wins by 23 over 22,
    // while 1.6.9.9999 loses by 9 against 22 whatever follows. The UTF-16 case passes its length,
    // 2 bytes of byte order mark and 17 characters of 2 bytes, because a plain literal would end
    // at its first zero byte. Its pieces are split so that \0 does not swallow the digit after it
    // as an octal escape.
    const std::vector<Case> cases = {
        {"[10027]\r\nVersion=1.6.22.1105\r\n", 3},
        {"[10027]\nVersion=1.6.23\n", 3},
        {"; comment\n[other]\nVersion=0.1\n[10027]\nversion = 2 \n", 3},
        {"[10027]\nVersion=1.6.100.0\n", 3},  // numerically, not as text
        {"[10027]\nVersion=1.6.22.1104\n", 0},
        {"[10027]\nVersion=1.6.22.1104.0\n", 0},
        {"[10027]\nVersion=1.6.9.9999\n", 0},
        {"[10027]\nVersion=1.5.99\n", 0},
        {"[10028]\nVersion=9.9\n", 0},
        {"[10027]\nVersion=\n", 0},
        {"[10027]\nVersion=1.6.x\n", 0},
        {"[10027]\nVersion=1..7\n", 0},
        {"[10027]\nVersion=99999999999.0\n", 0},
        {std::string("\xFF\xFE[\0"
                     "1\0"
                     "0\0"
                     "0\0"
                     "2\0"
                     "7\0"
                     "]\0\n\0V\0e\0r\0s\0i\0o\0n\0=\0"
                     "9\0",
                     36),
         3},
        {std::string("\x00\x01\x02garbage\xFF", 11), 0},
    };
    WriteIni("[Service]\r\nUpdateManifest=" + Narrow(m_folder.Path()) + "\\versions.ini\r\n");
    // Must come before the loop, which creates the file.
    EXPECT_EQ(NewVersion(), 0) << "manifest missing";
    for (const Case& c : cases) {
        // Each round overwrites the same file, so a result kept from an earlier call would fail
        // the next differing case.
        m_folder.WriteFile(L"versions.ini", c.manifest);
        EXPECT_EQ(NewVersion(), c.expected) << c.manifest;
    }
    EXPECT_EQ(m_library.GetToolIsNewVersion(L"10027", L"not a version"), 0);
    WriteIni("[Service]\r\n");
    EXPECT_EQ(NewVersion(), 0) << "no manifest configured";
}

TEST_F(FeedbackUpdate, VersionCheckOverHttpAndItsTimeLimit) {
    CLoopbackHttpServer server;
    ASSERT_TRUE(server.Start());
    server.Serve("/versions.ini", "[10027]\r\nVersion=1.7.0.0\r\n");
    WriteIni("[Service]\r\nUpdateManifest=" + Narrow(server.Url("/versions.ini")) + "\r\n");
    auto start = Clock::now();
    EXPECT_EQ(NewVersion(), 3);
    printf("[ latency ] version check over loopback HTTP: %lld ms\n", MsSince(start));

    WriteIni("[Service]\r\nUpdateManifest=" + Narrow(server.Url("/elsewhere.ini")) + "\r\n");
    EXPECT_EQ(NewVersion(), 0) << "404";

    server.SetMode(CLoopbackHttpServer::Mode::Silent);
    // Back to the path that is served, so that the 0 below comes from the silence and not from
    // another 404.
    WriteIni("[Service]\r\nUpdateManifest=" + Narrow(server.Url("/versions.ini")) + "\r\n");
    start = Clock::now();
    EXPECT_EQ(NewVersion(), 0);
    long long silentMs = MsSince(start);
    printf("[ latency ] version check against a server that never answers: %lld ms\n", silentMs);
    // The two bounds enclose a limit of about three seconds: the upper one allows 600 ms of delay,
    // the lower one shows that the call really waited and did not fail early for some other
    // reason.
    EXPECT_LT(silentMs, 3600);
    EXPECT_GE(silentMs, 2900);

    server.Stop();
    start = Clock::now();
    EXPECT_EQ(NewVersion(), 0) << "nobody listening";
    EXPECT_LT(MsSince(start), 3600);
}

TEST_F(FeedbackRecords, RecordsAreSpooledWhileTheCollectorIsDownAndDeliveredOnceWhenItIsBack) {
    CLoopbackHttpServer collector;
    ASSERT_TRUE(collector.Start());
    WriteIni("[Service]\r\nRecordEndpoint=" + Narrow(collector.Url("/records")) + "\r\n");

    auto start = Clock::now();
    ASSERT_EQ(Record(1, L"2"), 1);
    printf("[ latency ] record delivered to a loopback collector in %lld ms\n", MsSince(start));
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(collector.Posted().size(), 1u);
    std::string first = collector.Posted()[0];
    EXPECT_NE(first.find("\"toolId\":\"10027\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"version\":\"1.6.22.1104\""), std::string::npos);
    EXPECT_NE(first.find("\"answerKind\":1"), std::string::npos);
    EXPECT_NE(first.find("\"timeText\":\"1700000000\""), std::string::npos);
    EXPECT_NE(first.find("\"deviceText\":\"2\""), std::string::npos);
    EXPECT_FALSE(CFeedbackRecord::IdOf(first).empty());
    // A delivered record must not stay behind, or the next start would send it again.
    EXPECT_TRUE(Spooled().empty());

    collector.Stop();
    start = Clock::now();
    // Returns 1 although nothing is delivered: the result also covers a record kept for later.
    ASSERT_EQ(Record(2), 1);
    ASSERT_EQ(Record(3), 1);
    printf("[ latency ] two records spooled with the collector down in %lld ms\n", MsSince(start));
    std::vector<std::string> spooled = Spooled();
    ASSERT_EQ(spooled.size(), 2u);
    // Starts with the delivered record's id, so the two spooled ones are compared with it as well
    // as with each other; insert reports false for an id already present.
    std::set<std::string> ids = {CFeedbackRecord::IdOf(first)};
    for (const auto& record : spooled) {
        EXPECT_TRUE(ids.insert(CFeedbackRecord::IdOf(record)).second) << "record ids are unique";
    }

    ASSERT_TRUE(collector.Start());  // the same address again
    start = Clock::now();
    ASSERT_EQ(Init(), 1);
    EXPECT_LT(MsSince(start), 500) << "the spool is sent in the background";
    // The count includes the record delivered before the stop: one and the two from the spool.
    ASSERT_TRUE(collector.WaitForPosts(3, 10000));
    printf("[ latency ] spool of two delivered %lld ms after InitFreedbackDll\n", MsSince(start));
    // The collector has a record before the library takes it out of the spool, so the file may lag
    // behind the posts; it gets up to 50 times 20 ms.
    for (int i = 0; i < 50 && !Spooled().empty(); ++i) { Sleep(20); }
    EXPECT_TRUE(Spooled().empty());
    std::vector<std::string> posted = collector.Posted();
    // The spool is sent oldest first and each line goes out unchanged.
    EXPECT_EQ(posted[1], spooled[0]);
    EXPECT_EQ(posted[2], spooled[1]);

    ASSERT_EQ(Init(), 1);
    // Sending runs in the background, so a wrong repeat would need time to arrive.
    Sleep(1000);
    EXPECT_EQ(collector.Posted().size(), 3u) << "a delivered record is never sent again";
}

TEST_F(FeedbackRecords, ACollectorTooSlowToAnswerDoesNotHoldTheCallerAndGetsTheRecordOnce) {
    CLoopbackHttpServer collector;
    ASSERT_TRUE(collector.Start());
    WriteIni("[Service]\r\nRecordEndpoint=" + Narrow(collector.Url("/records")) + "\r\n");

    collector.SetMode(CLoopbackHttpServer::Mode::Fail);
    // Refused posts do not count in Posted, so the slow record below is the first one there.
    ASSERT_EQ(Record(1), 1);
    EXPECT_EQ(Spooled().size(), 1u) << "an error answer keeps the record";

    collector.SetMode(CLoopbackHttpServer::Mode::Slow);
    auto start = Clock::now();
    ASSERT_EQ(Record(1), 1);
    long long ms = MsSince(start);
    printf("[ latency ] record call against a collector answering after %d ms returned in %lld ms\n",
           CLoopbackHttpServer::kSlowMs, ms);
    // The caller is released at the time limit, before the collector answers.
    EXPECT_LT(ms, 3600);
    EXPECT_EQ(Spooled().size(), 2u) << "kept while the answer is outstanding";
    // The late answer takes it back out of the spool.
    ASSERT_TRUE(collector.WaitForPosts(1, 8000));
    // The answer leaves the collector kSlowMs after the request; on a loaded machine it is taken in later.
    ASSERT_TRUE(collector.WaitForAnswers(1, CLoopbackHttpServer::kSlowMs + 8000));
    // Two records are spooled here, the failed one and the slow one. Only the slow one may go, so
    // the loop waits for one left, for at most 400 times 20 ms.
    for (int i = 0; i < 400 && Spooled().size() != 1; ++i) { Sleep(20); }
    ASSERT_EQ(Spooled().size(), 1u);
    std::string slowId = CFeedbackRecord::IdOf(collector.Posted()[0]);
    EXPECT_NE(CFeedbackRecord::IdOf(Spooled()[0]), slowId);

    collector.SetMode(CLoopbackHttpServer::Mode::Answer);
    ASSERT_EQ(Init(), 1);
    ASSERT_TRUE(collector.WaitForPosts(2, 8000));
    // Leaves time for a third post, which would be the slow record sent twice.
    Sleep(500);
    std::vector<std::string> posted = collector.Posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_NE(CFeedbackRecord::IdOf(posted[1]), slowId);
}

// Without a collector a record could never be sent: nothing is kept, nothing piles up over the years.
TEST_F(FeedbackRecords, RecordsWithoutAnEndpointAreNotKept) {
    WriteIni("[Service]\r\n");
    EXPECT_EQ(Record(1), 0);
    EXPECT_EQ(m_library.WriteCustomerFeedbackInfoFile(L"10027", L"1.6.22.1104", 3, L"1", L"1"), 0);
    // A missing endpoint is no error for the start itself.
    EXPECT_EQ(Init(), 1);
    EXPECT_TRUE(Spooled().empty());
    // An empty spool file would also give no lines; this shows that none was made.
    EXPECT_FALSE(PathFileExistsW(Spool().c_str()));
}

TEST_F(FeedbackSettings, OnlyWebAddressesAreOpened) {
    WriteIni(
        "[Info]\r\nText1=file:///C:/windows/"
        "notepad.exe\r\n[Service]\r\nDownloadPage=C:\\windows\\notepad.exe\r\n");
    // The entries fail for different reasons: a scheme other than http or https, a plain path, a
    // blank in the host, or no host at all. As each is refused, the test opens no browser.
    for (const wchar_t* address :
         {L"file:///C:/windows/notepad.exe", L"C:\\windows\\notepad.exe", L"notepad.exe",
          L"javascript:alert(1)", L"http://exa mple.com", L"http://", L"", L"mailto:a@b"}) {
        EXPECT_EQ(m_library.OpenUrl(address), 0) << Narrow(address);
    }
    EXPECT_EQ(m_library.OpenUrl(nullptr), 0);
    // Addresses from the settings get no exemption from the check that OpenUrl makes.
    EXPECT_EQ(m_library.OpenUseAgreementUrl(), 0);
    EXPECT_EQ(m_library.OpenToolDownUrl(), 0);
    EXPECT_EQ(m_library.FeedbackQuestion(L"10027", L"1.6.22.1104"), 0) << "no feedback page set";
}

TEST(FeedbackAddresses, TheFeedbackPageGetsToolAndVersionAsQuery) {
    // The page as configured and the address opened.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"https://example.com/fb", L"https://example.com/fb?tool=10027&version=1.6.22.1104"},
        {L"https://example.com/fb?lang=zh", L"https://example.com/fb?lang=zh&tool=10027&version=1.6.22.1104"},
        {L"https://example.com/fb?", L"https://example.com/fb?tool=10027&version=1.6.22.1104"},
        {L"https://example.com/fb#form", L"https://example.com/fb?tool=10027&version=1.6.22.1104#form"},
    };
    // The query must go before the fragment, which a browser keeps to itself and does not send. An
    // existing query is continued with &, but a bare ? at the end needs no separator.
    for (const auto& [page, expected] : cases) {
        EXPECT_EQ(CAddressOpener::WithToolQuery(page, L"10027", L"1.6.22.1104"), expected);
    }
    // Encoding keeps the & of a value from starting a new parameter: it becomes %26. The Chinese
    // character becomes its three UTF-8 bytes, and the blank %20.
    EXPECT_EQ(CAddressOpener::WithToolQuery(L"http://x/", L"a&b", L"版 1"),
              L"http://x/?tool=a%26b&version=%E7%89%88%201");
}

TEST(FeedbackVersions, DottedVersionsParseStrictlyAndCompareNumerically) {
    CDottedVersion a, b;
    // Empty parts, signs, letters and other separators are refused, and so is a part of ten
    // digits, even though 1234567890 would fit in 32 bits.
    for (const wchar_t* bad :
         {L"", L" ", L"1..2", L".1", L"1.", L"1.2a", L"-1", L"1,2", L"1234567890", L"v1"}) {
        EXPECT_FALSE(CDottedVersion::Parse(bad, a)) << Narrow(bad);
    }
    // Blanks around the version are accepted, unlike a text of blanks alone.
    ASSERT_TRUE(CDottedVersion::Parse(L" 1.6.22.1104 ", a));
    ASSERT_TRUE(CDottedVersion::Parse(L"1.6.22.1104.0.0", b));
    // Missing parts count as zero, so 1.6.22.1104 equals 1.6.22.1104.0.0.
    EXPECT_EQ(a.Compare(b), 0);
    // Parsing into b again must replace its six old parts. As numbers 10 is above 6, so 1.10 is
    // the newer one; compared as text, "1.10" would come before "1.6".
    ASSERT_TRUE(CDottedVersion::Parse(L"1.10", b));
    EXPECT_EQ(a.Compare(b), -1);
    EXPECT_EQ(b.Compare(a), 1);
}

}  // namespace
