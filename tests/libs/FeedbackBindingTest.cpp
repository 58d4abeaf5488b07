// The program's binding to the feedback library: the load from a folder, a missing library, a library that
// lacks an entry point, and the process-wide FeedbackInfo record.
#include <windows.h>

#include <gtest/gtest.h>

#include "feedback/CFeedbackLibrary.h"
#include "tests/libs/CFakeTools.h"

namespace {

TEST(FeedbackBinding, LoadsTheLibraryBesideTheProgramAndUnloadsIt) {
    CFeedbackLibrary library;
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetToolIsNewVersion(L"10027", L"1.6.22.1104"), 0) << "nothing bound yet";
    ASSERT_TRUE(library.Load());
    EXPECT_TRUE(library.IsLoaded());
    std::wstring path = CFakeTools::ProgramFolder() + L"\\CorvaneFeedbackInformation.dll";
    EXPECT_NE(GetModuleHandleW(path.c_str()), nullptr);
    int state = library.GetInterNetState();
    EXPECT_TRUE(state == 0 || state == 1);
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);
    EXPECT_EQ(library.GetInterNetState(), 0);
}

TEST(FeedbackBinding, FailsWithoutTheLibraryAndWithALibraryLackingAnEntryPoint) {
    CFeedbackLibrary library;
    CTempFolder empty;
    EXPECT_FALSE(library.LoadFrom(empty.Path()));
    EXPECT_FALSE(library.IsLoaded());

    // Exports the first ten names but not the eleventh, OpenUseAgreementUrl.
    std::wstring broken = CFakeTools::ProgramFolder() + L"\\brokenfeedback";
    ASSERT_NE(GetFileAttributesW((broken + L"\\CorvaneFeedbackInformation.dll").c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(library.LoadFrom(broken));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetToolIsNewVersion(L"10027", L"1.6.22.1104"), 0) << "nothing of it stays bound";
    EXPECT_EQ(GetModuleHandleW((broken + L"\\CorvaneFeedbackInformation.dll").c_str()), nullptr);

    // A failed load leaves a working binding unbound as well, rather than half of each.
    ASSERT_TRUE(library.Load());
    EXPECT_FALSE(library.LoadFrom(broken));
    EXPECT_FALSE(library.IsLoaded());
}

TEST(FeedbackBinding, TheProcessWideBindingAndRecord) {
    EXPECT_EQ(&CFeedbackLibrary::Instance(), &CFeedbackLibrary::Instance());
    EXPECT_EQ(GetFeedbackInfo(), nullptr);
    FeedbackInfo* info = CreateFeedbackInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(GetFeedbackInfo(), info);
    for (const auto& text : info->text) { EXPECT_EQ(text[0], L'\0'); }
    ReleaseFeedbackInfo();
    EXPECT_EQ(GetFeedbackInfo(), nullptr);
}

}  // namespace
