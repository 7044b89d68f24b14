#include "kinds/kind_registration.h"
#include "kinds/inksearch/inksearch_extension.h"
#include "kinds/shape/shape_extension.h"

#include "recognition/extension_registry.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillane;

TEST(KindRegistration, EveryKindUnderItsOwnName)
{
    registerRecognitionKinds();
    const std::vector<std::wstring> names = ExtensionRegistry::instance().names();
    const std::vector<std::wstring> known{L"Analyzer", L"InkSearch", L"Keyboard", L"Math", L"Music", L"Shape", L"Text"};
    for (const std::wstring& name : names)
        EXPECT_TRUE(std::find(known.begin(), known.end(), name) != known.end()) << "a kind of no known name";
    // The kinds built so far, each with its one object.
    EXPECT_EQ(ExtensionRegistry::instance().find(L"Shape"), &shapeExtension());
    EXPECT_EQ(ExtensionRegistry::instance().find(L"InkSearch"), &inkSearchExtension());
    // Each kind's object answers to its name only.
    for (const std::wstring& name : names)
        for (const std::wstring& other : names)
            EXPECT_EQ(ExtensionRegistry::instance().find(name) == ExtensionRegistry::instance().find(other),
                      name == other);
    // The list runs once per program; running it again changes nothing.
    registerRecognitionKinds();
    EXPECT_EQ(ExtensionRegistry::instance().names(), names);
}
