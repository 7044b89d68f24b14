/*
 * Passes the extension and label of each pen and tablet format to a shared check, listed in the
 * order of their registration.
 */
#include <gtest/gtest.h>

#include "ink_load_fixture.h"

namespace {

TEST(PenAndTabletReaders, RegisteredInTheirPlacesWithTheirLabels)
{
    inktest::expectRegisteredInOrder({
        {L"pen", L"Logitech PEN Files"},
        {L"dnos", L"DNOS Shell Files v1.2"},
        {L"top", L"WALTOP Files"},
        {L"flynotes", L"FlyWord Ink Files"},
        {L"eli", L"ELI Files"},
        {L"mdr", L"MIDTE Files"},
        {L"pdf", L"Boogie Board Files"},
    });
}

} // namespace
