// Table runs for readers: each file content gives a result and the events it
// sends, recorded as text lines.
#pragma once

#include "app_fuzz_seed.h"
#include "recording.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillane::testing {

struct ReaderCase {
    const char* name;
    std::string content;
    bool result;
    std::vector<std::string> events;
};

// read(receiver, path) -> bool, on files named fileName in a fresh folder.
template <class Read>
void expectReaderCases(Read read, const char* fileName, const std::vector<ReaderCase>& cases)
{
    qztest::TempFolder folder;
    for (const ReaderCase& c : cases) {
        appReaderFuzzSeed(fileName, c.content);
        RecordingReceiver receiver;
        EXPECT_EQ(read(receiver, folder.write(fileName, c.content)), c.result) << c.name;
        EXPECT_EQ(receiver.events, c.events) << c.name;
    }
}

// A missing file, a folder and a path holding a zero character give false
// and no event.
template <class Read>
void expectUnreadablePathsRefused(Read read, const std::wstring& extension)
{
    qztest::TempFolder folder;
    const std::string narrow = folder.path().string();
    const std::wstring dir(narrow.begin(), narrow.end());
    for (const std::wstring& path : {dir + L"/missing." + extension, dir, std::wstring(L"a\0b.", 4) + extension}) {
        RecordingReceiver receiver;
        EXPECT_FALSE(read(receiver, path));
        EXPECT_TRUE(receiver.events.empty());
    }
}

template <class Reader>
auto readerOf(Reader& reader)
{
    return [&reader](DocumentReceiver& receiver, const std::wstring& path) { return reader.read(receiver, path); };
}

} // namespace quillane::testing
