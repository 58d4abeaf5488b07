// Pictures decoded ahead on a thread of their own: each is handed to its first request and then belongs to
// its owners alone, a request while the thread decodes gets the one picture the thread makes, and what nobody
// asked for goes with the prefetch.
#include <gtest/gtest.h>

#include <memory>

#include "controls/CPicturePrefetch.h"
#include "controls/PngPicture.h"
#include "res/resource.h"

namespace {

constexpr UINT kMissing = 4999;

TEST(PicturePrefetch, HandsEachPictureToItsFirstRequestAndLetsGoOfTheRest) {
    ASSERT_EQ(0u, PngPicturesHeldAhead());
    {
        CPicturePrefetch prefetch({IDB_MAIN_BACK, kMissing, IDB_AGREEMENT_BACK, IDB_CHECKBOX_STRIP});
        prefetch.Wait();
        EXPECT_EQ(3u, PngPicturesHeldAhead()) << "a missing picture is skipped";

        std::shared_ptr<const CPicture> taken = LoadPngPicture(IDB_MAIN_BACK);
        ASSERT_NE(nullptr, taken);
        EXPECT_EQ(2u, PngPicturesHeldAhead()) << "the first request takes the picture over";
        EXPECT_EQ(taken.get(), LoadPngPicture(IDB_MAIN_BACK).get()) << "and later requests share it";
        const std::weak_ptr<const CPicture> watch = taken;
        taken.reset();
        EXPECT_TRUE(watch.expired()) << "once taken, the last owner's release frees the pixels";
    }
    EXPECT_EQ(0u, PngPicturesHeldAhead()) << "what nobody asked for goes with the prefetch";
}

TEST(PicturePrefetch, DecodesNothingThatAnOwnerAlreadyHolds) {
    const std::shared_ptr<const CPicture> shown = LoadPngPicture(IDB_AGREEMENT_BACK);
    ASSERT_NE(nullptr, shown);
    EXPECT_TRUE(DecodePngPictureAhead(IDB_AGREEMENT_BACK));
    EXPECT_EQ(0u, PngPicturesHeldAhead());
    EXPECT_EQ(shown.get(), LoadPngPicture(IDB_AGREEMENT_BACK).get());
    EXPECT_FALSE(DecodePngPictureAhead(kMissing));
    EXPECT_EQ(0u, PngPicturesHeldAhead());
}

// The thread and this one ask for the same pictures at the same time, over and over: whoever comes first
// decodes, the other gets that picture, and none is held ahead while an owner holds it.
TEST(PicturePrefetch, ARequestDuringTheDecodeGetsThePictureTheThreadMakes) {
    for (int round = 0; round < 20; ++round) {
        std::shared_ptr<const CPicture> first, last;
        {
            CPicturePrefetch prefetch({IDB_AGREEMENT_FRAME, IDB_MAIN_BACK, IDB_AGREEMENT_BACK});
            first = LoadPngPicture(IDB_AGREEMENT_FRAME);
            last = LoadPngPicture(IDB_AGREEMENT_BACK);
            prefetch.Wait();
            ASSERT_NE(nullptr, first);
            ASSERT_NE(nullptr, last);
            EXPECT_EQ(1u, PngPicturesHeldAhead()) << "round " << round << ": only the one nobody asked for";
            EXPECT_EQ(first.get(), LoadPngPicture(IDB_AGREEMENT_FRAME).get()) << "round " << round;
            EXPECT_EQ(last.get(), LoadPngPicture(IDB_AGREEMENT_BACK).get()) << "round " << round;
        }
        EXPECT_EQ(0u, PngPicturesHeldAhead());
    }
}

}  // namespace
