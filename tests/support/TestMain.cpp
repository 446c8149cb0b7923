// The main of every test executable: gtest's own, plus the watch that fails a test for an error it
// logged without declaring it.
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    umbra::test::LoggedErrorWatch::Install();
    return RUN_ALL_TESTS();
}
