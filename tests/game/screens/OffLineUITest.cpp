// The offline screen's collect button in the running game: it pays its amount once and closes.
#include "game/screens/OffLineUI.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace umbra::test {
namespace {

using OffLineUITest = ScreensFixture;

// Each case opens the screen, optionally overwrites its fields, presses collect and compares the
// gold gained.
TEST_F(OffLineUITest, CollectPaysTheAmountOnceWhateverMultiplierWasLeftAndCloses) {
    struct Case {
        const char* name;
        std::optional<double> amount;
        int leftMultiple;
        double paid;
    };
    // The case without an amount runs first, before this test has written any rewardGold. In the
    // second, 250 with a multiplier of 3 must pay 250, not 750.
    const Case cases[] = {
        {"nothing set the amount", std::nullopt, 0, 0},
        {"an amount with a multiplier left from before", 250, 3, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffLineUI* view = Views().Open<OffLineUI>();
        ASSERT_TRUE(IsOpen(view));
        // Written after Open, so nothing done while opening can replace these values.
        if (c.amount) {
            view->rewardGold = *c.amount;
            view->multiple = c.leftMultiple;
        }
        const double before = Gold();
        Press(view->btnCollect);
        EXPECT_EQ(Gold() - before, c.paid);
        EXPECT_FALSE(IsOpen(view));
    }
}

} // namespace
} // namespace umbra::test
