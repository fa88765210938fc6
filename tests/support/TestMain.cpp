// The main of every test program: Google Test's own, with the tests' assertion handler installed
// before the first test runs.
#include <gtest/gtest.h>

#include "tests/support/Asserts.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Gobble::Test::InstallTestAssertHandler();
    return RUN_ALL_TESTS();
}
