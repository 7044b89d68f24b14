// The result-tree tests.
#include "toolkit_tests.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own flags out of argv.
    return qztest::runToolkitTests(argc, argv);
}
