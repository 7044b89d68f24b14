// The window tests, with two test recognition kinds registered before the
// toolkit starts.
#include "gui_kinds.h"
#include "toolkit_tests.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qztest::registerWindowTestKinds();
    return qztest::runToolkitTests(argc, argv);
}
