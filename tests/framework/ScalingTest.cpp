// Design lengths at a display scale: the float factor widened to double, each length truncated toward zero.
// One helper now serves every layout; the last test holds it to the two forms the layouts used before
// (a plain cast, and std::trunc before the cast) at the factors the program meets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/Scaling.h"

namespace {

TEST(Scaled, TruncatesTheFloatFactorWidenedToDouble) {
    struct Case {
        float scale;
        double length;
        int expected;
    } cases[] = {
        {1.25f, 16, 20},      {1.25f, 8, 10},   {1.2f, 16, 19},  // 19.2000003 → 19, not rounded
        {1.0f, 410, 410},     {1.2f, 410, 492}, {1.2f, 611, 733}, {1.01f, 410, 414},
        {1.5f, 26 * 1.2, 46}, {1.2f, -5, -6},  // toward zero for negative lengths too (-6.0000001)
        {1.2f, 10, 12},                        // 1.2f is slightly above 1.2: 12.0000005
        {1.2f, 305.5, 366},   {1.44f, 7, 10},  // 10.08
        {1.01f, 611, 617},                     // 617.11
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Scaled(c.scale, c.length)) << c.scale << "·" << c.length;
    }
}

TEST(Truncated, TowardZeroNeverRounded) {
    // clang-format off
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {0.0, 0},       {0.9999999, 0}, {19.9999999, 19},           {-0.5, 0},
        {-3.2, -3},     {-6.0000001, -6}, {508.9, 508},             {2147483647.0, 2147483647},
        {-2147483648.0, -2147483647 - 1},
    };
    // clang-format on
    for (const Case& c : cases) { EXPECT_EQ(c.expected, Truncated(c.value)) << c.value; }
}

// The factors the program meets: the common ones, every screen dpi over 96 and over 100 (how the frames
// derive it) as the float the windows keep.
std::vector<float> ProgramFactors() {
    std::vector<float> factors = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
    for (int dpi = 96; dpi <= 480; ++dpi) {
        factors.push_back(static_cast<float>(dpi / 96.0));
        factors.push_back(static_cast<float>(dpi / 100.0));
    }
    return factors;
}

TEST(Scaled, GivesWhatEachFormerFormulaGave) {
    const auto castForm = [](float s, double n) { return static_cast<int>(static_cast<double>(s) * n); };
    const auto truncForm = [](float s, double n) {
        return static_cast<int>(std::trunc(static_cast<double>(s) * n));
    };
    // Design lengths in whole and half pixels, both signs, and the main panel's 26·1.2 and 26·2.3.
    std::vector<double> lengths = {26 * 1.2, 26 * 2.3};
    for (int half = -40; half <= 1300; ++half) { lengths.push_back(half / 2.0); }
    int mismatches = 0;
    for (float s : ProgramFactors()) {
        const double wide = s;
        for (double n : lengths) {
            const int scaled = Scaled(s, n);
            // The layouts' own sums: an edge plus or minus a scaled length, truncated as a whole.
            const int summed = Truncated(600 - wide * n);
            if (scaled != castForm(s, n) || scaled != truncForm(s, n) ||
                summed != static_cast<int>(std::trunc(600 - wide * n)) ||
                summed != static_cast<int>(600 - wide * n)) {
                if (++mismatches <= 5) { ADD_FAILURE() << "factor " << s << " length " << n; }
            }
        }
    }
    EXPECT_EQ(0, mismatches);
}

}  // namespace
