/*
 * Pins the order, extensions and labels of the registered readers and writers, and the filter
 * strings the file dialogs get from them. Each test creates a full registry and compares it with a
 * list written out by hand, so adding, renaming or moving a format means changing the list here
 * too. The writer test also looks writers up by file name.
 */
#include "recognition/engine_formats.h"
#include "document/reader_registry.h"
#include "document/writer_registry.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Reads each item through its pointer and copies both texts into strings, so that the comparison
// is by content and in registry order.
template <class Items>
std::vector<std::pair<std::wstring, std::wstring>> entries(const Items& items)
{
    std::vector<std::pair<std::wstring, std::wstring>> list;
    for (const auto& item : items)
        list.emplace_back(item->extension(), item->label());
    return list;
}

} // namespace

// The open dialog lists the readers in this order.
TEST(ReaderRegistry, ReadersInTheirFixedOrder)
{
    const ReaderRegistry readers = createAllReaders();
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"qnf", L"Quillane Files"},
        {L"ink", L"Dravelin Builder INK Files"},
        {L"notes", L"Dravelin Notes Files"},
        {L"pen", L"Logitech Pen Files"},
        {L"pgd", L"Anoto PGD Files"},
        {L"pgc", L"Anoto PGC Files"},
        {L"pnt", L"Pegasus NoteTaker Files"},
        {L"dhw", L"ACECAD DigiMemo Files"},
        {L"svg", L"Anoto SVG Files"},
        {L"ps", L"IBM Crosspad PS Files"},
        {L"unp", L"Dravelin Unipen Files"},
        {L"top", L"WALTOP Files"},
        {L"irx", L"iRex Note Files"},
        {L"dnt", L"DNT Files"},
        {L"eli", L"ELI Files"},
        {L"xml", L"dppML Files"},
        {L"ant", L"EPOS ANT Files"},
        {L"trak", L"Trakson format Files"},
    };
    EXPECT_EQ(entries(readers.readers()), expected);
    std::wstring filter = L"All files (*.*)|*.*";
    // Derives the filter from the same list, so the two can't disagree. The first pass appends
    // "|Quillane Files (*.qnf)|*.qnf" after the entry for all files.
    for (const auto& [extension, label] : expected)
        filter += L"|" + label + L" (*." + extension + L")|*." + extension;
    EXPECT_EQ(readers.openFilter(), filter);
}

// The save dialog and the conversion dialog list the writers in this order.
TEST(WriterRegistry, WritersInTheirFixedOrder)
{
    const WriterRegistry writers = createAllWriters();
    EXPECT_EQ(writers.extensions(),
              (std::vector<std::wstring>{L"qnf", L"ink", L"unp", L"notes2", L"notes", L"trak"}));
    EXPECT_EQ(writers.labels(), (std::vector<std::wstring>{L"Quillane Files", L"Ink Files", L"Dravelin Unipen Files",
                                                           L"Dravelin Notes v2 Files", L"Dravelin Notes v3 Files",
                                                           L"Trakson format Files"}));
    // Unlike the open filter, this one has no entry for all files.
    EXPECT_EQ(writers.saveFilter(), L"Quillane Files (*.qnf)|*.qnf|Ink Files (*.ink)|*.ink|"
                                    L"Dravelin Unipen Files (*.unp)|*.unp|Dravelin Notes v2 Files (*.notes2)|*.notes2|"
                                    L"Dravelin Notes v3 Files (*.notes)|*.notes|Trakson format Files (*.trak)|*.trak");
    // The extension is matched without regard to case and as a whole: notes2 and notes lead to
    // different writers although one begins with the other. EXPECT_STREQ compares the characters,
    // not the pointers.
    EXPECT_STREQ(writers.writerFor(L"a.TRAK")->label(), L"Trakson format Files");
    EXPECT_STREQ(writers.writerFor(L"a.notes2")->label(), L"Dravelin Notes v2 Files");
    EXPECT_STREQ(writers.writerFor(L"a.NOTES")->label(), L"Dravelin Notes v3 Files");
}
