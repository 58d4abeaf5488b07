// Enter and Escape wherever the keyboard may be, in every window of the program: at a frame (which holds the
// keyboard when its pair opens and again when a window above it has closed), at a content, and at a focused
// button. Each window ends only the way it is made to end: its buttons and its own messages. Keys arrive as
// the system queues a real key press: posted to the window with the focus, seen by the program's loop first.
// The program is the packaged one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/RunPrompts.h"
#include "tools/windriver/Window.h"

namespace {

using namespace e2e;
using windriver::Window;

// sfc refuses after a while (as when the tool is not elevated): long enough to press keys at the overlay,
// which must still be there when the refusal shows.
constexpr const char kRefusalScenario[] = R"([ping]
builtin ping
[sfc.1]
wait 12000
builtin sfc-denied
[timeout]
builtin timeout
)";

enum class Place { Frame, Content, Button };
const char* Name(Place place) {
    return place == Place::Frame ? "frame" : place == Place::Content ? "content" : "focused button";
}
const char* KeyName(UINT key) { return key == VK_RETURN ? "Enter" : "Escape"; }

struct Press {
    Place place;
    UINT key;
};

// The keys that must leave a window as it is.
const Press kIgnoredEverywhere[] = {
    {Place::Frame, VK_RETURN},   {Place::Frame, VK_ESCAPE},  {Place::Content, VK_RETURN},
    {Place::Content, VK_ESCAPE}, {Place::Button, VK_ESCAPE},
};

// A window pair of the program: its frame owns its content.
struct Pair {
    HWND frame = nullptr;
    HWND content = nullptr;
    DWORD Thread() const { return ::GetWindowThreadProcessId(content, nullptr); }
};

Pair PairOf(HWND content) { return Pair{::GetWindow(content, GW_OWNER), content}; }

HWND FocusOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

HWND KeyboardWindow(const Pair& pair) { return Window(pair.content).KeyboardWindow().Handle(); }

bool IsButton(HWND window) { return window && Window(window).ClassName() == L"Button"; }

// Tab where the keyboard is: the focus moves on, into the content from its frame. Keys are queued in order,
// so once the focus has moved every key pressed before has been handled. False when it never moves (the
// thread's window is gone, or it has nothing to move to).
bool Tab(const Pair& pair) {
    const DWORD thread = pair.Thread();
    const HWND before = FocusOf(thread);
    const Window target = Window(pair.content).KeyboardWindow();
    if (!target || !target.PressKey(VK_TAB)) { return false; }
    return WaitUntil(
        [&] {
            const HWND now = FocusOf(thread);
            return now && now != before;
        },
        10000);
}

// Tabs until the content's item `id` has the keyboard.
bool TabTo(const Pair& pair, int id) {
    for (int i = 0; i < 8; ++i) {
        if (FocusOf(pair.Thread()) == ::GetDlgItem(pair.content, id)) { return true; }
        if (!Tab(pair)) { return false; }
    }
    return FocusOf(pair.Thread()) == ::GetDlgItem(pair.content, id);
}

// One key at one place of the pair.
testing::AssertionResult PressAt(const Pair& pair, Place place, UINT key) {
    HWND target = place == Place::Frame ? pair.frame : place == Place::Content ? pair.content : nullptr;
    if (place == Place::Button) {
        if (!IsButton(FocusOf(pair.Thread())) && !Tab(pair)) {
            return testing::AssertionFailure() << "no button takes the keyboard";
        }
        target = KeyboardWindow(pair);
        if (!IsButton(target)) { return testing::AssertionFailure() << "the keyboard is not at a button"; }
    }
    if (!Window(target).PressKey(key)) { return testing::AssertionFailure() << "the key was not posted"; }
    return testing::AssertionSuccess();
}

// Each key of kIgnoredEverywhere at its place, and then a Tab that proves they have all been handled; the
// pair must still be there.
void PressIgnoredKeys(const Pair& pair) {
    for (const Press& press : kIgnoredEverywhere) {
        SCOPED_TRACE(std::string(KeyName(press.key)) + " at the " + Name(press.place));
        ASSERT_TRUE(PressAt(pair, press.place, press.key));
        ASSERT_TRUE(Tab(pair)) << "the window went";
        EXPECT_TRUE(::IsWindow(pair.frame) && ::IsWindowVisible(pair.content));
    }
}

// The frames of the program met in the order a user meets them, Enter and Escape pressed at each. What
// ends each: the agreement its start and close buttons, the main window the CLOSE button (through the
// closing question), the overlay the end of the run, a prompt its buttons, the question its answers.
TEST(Keys, EveryFrameEndsOnlyByItsButtons) {
    Stage stage(L"keys");
    ASSERT_TRUE(stage.Prepare(kRefusalScenario));
    ASSERT_TRUE(LayOutPackagedRelease(stage, /*keepSettings=*/true));
    ProgramUnderTest program;
    ASSERT_TRUE(program.Start(stage));

    // The start page, its agree box unticked: no key starts the program without it.
    {
        SCOPED_TRACE("agreement");
        const HWND content = program.WaitDialog(IDC_AGREEMENT_CHECK, kStartMs);
        ASSERT_TRUE(content);
        const Pair agreement = PairOf(content);
        ASSERT_TRUE(WaitUntil([&] { return ItemEnabled(content, IDC_AGREEMENT_START); }, kStartMs));
        EXPECT_EQ(agreement.frame, KeyboardWindow(agreement)) << "the frame holds the keyboard at opening";
        ASSERT_TRUE(Click(content, IDC_AGREEMENT_CHECK));
        ASSERT_TRUE(WaitUntil([&] { return !ItemEnabled(content, IDC_AGREEMENT_START); }, 10000));
        ASSERT_NO_FATAL_FAILURE(PressIgnoredKeys(agreement));
        EXPECT_FALSE(program.FindDialog(IDC_MAIN_LOCAL)) << "started without the agree box";
        EXPECT_TRUE(program.IsRunning());
        // Ticked again, Enter on the focused start button starts the program, as a click does.
        ASSERT_TRUE(Click(content, IDC_AGREEMENT_CHECK));
        ASSERT_TRUE(WaitUntil([&] { return ItemEnabled(content, IDC_AGREEMENT_START); }, 10000));
        ASSERT_TRUE(TabTo(agreement, IDC_AGREEMENT_START));
        ASSERT_TRUE(PressAt(agreement, Place::Button, VK_RETURN));
    }

    // The main window: no key closes it; Enter on the focused LOCAL starts the repair.
    const HWND panel = program.WaitDialog(IDC_MAIN_LOCAL, kStartMs);
    ASSERT_TRUE(panel) << "Enter on the start button";
    const Pair main = PairOf(panel);
    {
        SCOPED_TRACE("main window");
        ASSERT_TRUE(WaitLocalEnabled(panel));
        EXPECT_EQ(main.frame, KeyboardWindow(main)) << "the frame holds the keyboard at opening";
        ASSERT_NO_FATAL_FAILURE(PressIgnoredKeys(main));
        EXPECT_FALSE(program.FindDialog(IDC_FEEDBACK_SOLVED)) << "no key asks the closing question";
        ASSERT_TRUE(TabTo(main, IDC_MAIN_LOCAL));
        ASSERT_TRUE(PressAt(main, Place::Button, VK_RETURN));
    }

    // The overlay has no button; no key at its frame or content ends it while the run goes on: it is still
    // there under the run's result.
    {
        SCOPED_TRACE("overlay");
        const HWND content = program.WaitDialog(IDC_OVERLAY_STATUS, 15000);
        ASSERT_TRUE(content) << "Enter on LOCAL";
        const Pair overlay = PairOf(content);
        for (const Press& press : kIgnoredEverywhere) {
            if (press.place == Place::Button) { continue; }
            SCOPED_TRACE(std::string(KeyName(press.key)) + " at the " + Name(press.place));
            EXPECT_TRUE(PressAt(overlay, press.place, press.key));
        }
        EXPECT_EQ(overlay.frame, KeyboardWindow(overlay)) << "the overlay's frame holds the keyboard";
        EXPECT_TRUE(Window(overlay.frame).KeyboardWindow().PressKey(VK_RETURN));
    }

    // The result, a prompt of kind 3: only its buttons end it. Enter on Confirm does; a second Enter then
    // reaches the main window, which stays.
    {
        SCOPED_TRACE("result prompt");
        const Prompt refused = WaitPrompt(program);
        ASSERT_TRUE(refused.content);
        EXPECT_TRUE(program.FindDialog(IDC_OVERLAY_STATUS)) << "a key ended the overlay";
        const Pair prompt = PairOf(refused.content);
        ASSERT_NO_FATAL_FAILURE(PressIgnoredKeys(prompt));
        ASSERT_TRUE(TabTo(prompt, IDC_PROMPT_OK));
        ASSERT_TRUE(PressAt(prompt, Place::Button, VK_RETURN));
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(refused.content); }, 10000)) << "Enter on Confirm";
        ASSERT_TRUE(WaitUntil([&] { return !program.FindDialog(IDC_OVERLAY_STATUS); }, 10000));
        ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(main.frame) != FALSE; }, 10000));

        // The second Enter: wherever the main window's keyboard is now, and at its frame.
        EXPECT_TRUE(Window(main.content).KeyboardWindow().PressKey(VK_RETURN));
        EXPECT_TRUE(Window(main.frame).PressKey(VK_RETURN));
        EXPECT_TRUE(Window(main.frame).PressKey(VK_ESCAPE));
        ASSERT_TRUE(Tab(main)) << "the main window went";
        EXPECT_TRUE(::IsWindow(main.frame));
        EXPECT_TRUE(program.IsRunning());
        EXPECT_FALSE(program.FindDialog(IDC_FEEDBACK_SOLVED)) << "no key asks the closing question";
        EXPECT_TRUE(stage.ReleaseFilesPresent()) << "the folder went without CLOSE";
    }

    // CLOSE still asks whether the problem was solved; no key answers; Enter on a focused answer does.
    {
        SCOPED_TRACE("closing question");
        ASSERT_TRUE(Click(panel, IDC_MAIN_CLOSE));
        const HWND content = program.WaitDialog(IDC_FEEDBACK_SOLVED, 15000);
        ASSERT_TRUE(content) << "the closing question";
        const Pair question = PairOf(content);
        ASSERT_NO_FATAL_FAILURE(PressIgnoredKeys(question));
        EXPECT_TRUE(::IsWindow(main.frame));
        EXPECT_TRUE(stage.Collector().Posted().empty()) << "no key answers the question";
        ASSERT_TRUE(TabTo(question, IDC_FEEDBACK_OTHER));
        ASSERT_TRUE(PressAt(question, Place::Button, VK_RETURN));
        ASSERT_TRUE(WaitUntil([&] { return !program.IsRunning(); }, 30000)) << "the answer ends the program";
        EXPECT_EQ(0u, program.WaitExit(0).value_or(0xFFFFFFFF));
        ASSERT_TRUE(stage.Collector().WaitForPosts(1, 10000));
        ExpectRecord(stage.Collector().Posted().front(), 3, "1");
    }
}

}  // namespace
