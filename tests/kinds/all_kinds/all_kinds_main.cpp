// The window tests of the seven recognition kinds together: registered as
// the program registers them, before the toolkit starts.
#include "kinds/kind_registration.h"
#include "toolkit_tests.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    quillane::registerRecognitionKinds();
    return qztest::runToolkitTests(argc, argv);
}
