/*
 * Exercises the text and binary outputs, the path conversion and the line readers against real
 * files in temporary folders and against string streams. An output is opened on a path, takes
 * characters or ready-made bytes, and reaches its file at closeOutput, whose result tells whether
 * the save worked. A failed stream leaves the old file as it was. On the reading side,
 * readTextLine serves as the reference that the block-wise TextLines has to match for a range of
 * block sizes.
 */
#include "document/file_streams.h"
#include "io_support.h"
#include "recording.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace quillane;
using namespace quillane::testing;

TEST(FileStreams, Utf8OutputWhateverTheLocale)
{
    GlobalCommaLocale comma;
    qztest::TempFolder folder;
    const std::filesystem::path path = folder.path() / "\xC3\xA9t\xC3\xA9.txt";
    Utf8Output out;
    openUtf8Output(out, widePath(path));
    ASSERT_FALSE(out.fail());
    // Default formatting with six significant digits turns 1234567.5 into 1.23457e+06. The point
    // in 0.25 and the ungrouped 1000000 show that the global locale does not reach the stream. The
    // lone surrogate and the value past U+10FFFF each become the replacement character, EF BF BD.
    out << L"a\u00E9\u20AC\U0001D11E " << 1234567.5 << L' ' << 0.25f << L' ' << 1000000 << L'\n'
        << static_cast<wchar_t>(0xD800) << static_cast<wchar_t>(0x110000) << L'\n';
    EXPECT_TRUE(closeOutput(out));
    EXPECT_EQ(fileBytes(path), "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E 1.23457e+06 0.25 1000000\n"
                               "\xEF\xBF\xBD\xEF\xBF\xBD\n");

    // The same stream opens the next file afresh, replacing it.
    openUtf8Output(out, widePath(path));
    out << L"x";
    EXPECT_TRUE(closeOutput(out));
    EXPECT_EQ(fileBytes(path), "x");

    // Nothing is saved until the close, nor after a failed write.
    openUtf8Output(out, widePath(path));
    out << L"half";
    EXPECT_EQ(fileBytes(path), "x");
    // Setting the flag by hand plays the part of a writer that gave up, so there is no system
    // error for the stream to report.
    out.setstate(std::ios::failbit);
    EXPECT_FALSE(closeOutput(out));
    EXPECT_EQ(fileBytes(path), "x");
    EXPECT_TRUE(out.error().empty()) << "the writer that failed it says why";
}

// Bytes made by the writers themselves land between the stream's characters
// in the order written; a failed stream takes none.
TEST(FileStreams, BytesAndCharactersKeepTheirOrder)
{
    qztest::TempFolder folder;
    const std::filesystem::path path = folder.path() / "mixed.txt";
    Utf8Output out;
    openUtf8Output(out, widePath(path));
    out << L"\u00E9 ";
    out.appendBytes("1.5 2\n");
    out << L"# \u20AC\n";
    out.appendBytesWith([](std::string& bytes) { bytes += "3 4\n"; });
    EXPECT_TRUE(closeOutput(out));
    EXPECT_EQ(fileBytes(path), "\xC3\xA9 1.5 2\n# \xE2\x82\xAC\n3 4\n");

    openUtf8Output(out, widePath(path));
    out.appendBytes("kept?");
    out.setstate(std::ios::failbit);
    // With the stream failed, appendBytes drops its text and appendBytesWith does not even call
    // the function it is given.
    out.appendBytes("no");
    bool called = false;
    out.appendBytesWith([&](std::string&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(closeOutput(out));
    EXPECT_EQ(fileBytes(path), "\xC3\xA9 1.5 2\n# \xE2\x82\xAC\n3 4\n");
}

TEST(FileStreams, PathsThatSaveNothing)
{
    qztest::TempFolder folder;
    // A file in a folder that does not exist, a folder in place of a file, and a name with a zero
    // character inside. The length 3 is passed because a plain literal would end at that zero.
    const std::wstring paths[] = {
        widePath(folder.path() / "missing" / "a.txt"),
        widePath(folder.path()),
        std::wstring(L"a\0b", 3),
    };
    for (const std::wstring& path : paths) {
        Utf8Output text;
        openUtf8Output(text, path);
        EXPECT_FALSE(closeOutput(text));
        EXPECT_FALSE(text.error().empty());
        BinaryOutput bytes;
        openBinaryOutput(bytes, path);
        bytes << "\x01";
        EXPECT_FALSE(closeOutput(bytes));
        std::ifstream in;
        // The added x turns the folder's own path into a name that does not exist, since opening a
        // folder for reading succeeds on some systems.
        openInput(in, path + L"x");
        EXPECT_TRUE(in.fail());
    }
    EXPECT_FALSE(systemPath(std::wstring(L"a\0b", 3)).has_value());
}

TEST(FileStreams, LinesWithEitherLineEnd)
{
    // One \r directly before \n belongs to the line end, so "\r\r\n" leaves "\r" and "c\rd" stays
    // whole. The last line counts without an end.
    std::istringstream in("a\r\nb\n\r\r\nc\rd\n\nlast");
    std::vector<std::string> lines;
    std::string line;
    while (readTextLine(in, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "\r", "c\rd", "", "last"}));
}

TEST(FileStreams, BlockLinesAreTheLinesOfTheStream)
{
    const std::string texts[] = {
        "a\r\nb\n\r\r\nc\rd\n\nlast",
        "",
        "\n",
        "\r",
        "one line without an end",
        "ends\n",
        "a long line that spans many blocks of the smaller sizes\nand\r\n\r\nmore\n\n",
    };
    for (const std::string& text : texts) {
        std::istringstream whole(text);
        std::vector<std::string> expected;
        std::string line;
        while (readTextLine(whole, line))
            expected.push_back(line);
        // Blocks of one byte put \r and \n into different blocks, so a line end has to be
        // recognised across the boundary.
        for (std::size_t block : {1, 2, 3, 7, 4096}) {
            std::istringstream in(text);
            TextLines lines(in, block);
            std::vector<std::string> read;
            std::string_view view;
            while (lines.next(view))
                read.emplace_back(view);
            EXPECT_EQ(read, expected) << '"' << text << "\" in blocks of " << block;
            EXPECT_FALSE(lines.readFailed());

            // The same lines taken as runs of whole lines and split apart.
            std::istringstream again(text);
            TextLines runs(again, block);
            std::vector<std::string> split;
            std::string_view run;
            while (runs.nextLines(run)) {
                // Even the text "\n" has to come as a run with something in it, from which
                // nextLine then takes one empty line.
                EXPECT_FALSE(run.empty());
                while (nextLine(run, view))
                    split.emplace_back(view);
            }
            EXPECT_EQ(split, expected) << '"' << text << "\" in runs, blocks of " << block;
        }
    }
}

TEST(FileStreams, BytesLeftOfAFile)
{
    qztest::TempFolder folder;
    std::ifstream in;
    openInput(in, folder.write("a.txt", "0123456789"));
    // The count runs from the read position to the end: 10 at first, 7 after three bytes are read.
    EXPECT_EQ(bytesLeft(in), 10u);
    char first[3];
    in.read(first, 3);
    EXPECT_EQ(bytesLeft(in), 7u);
    EXPECT_EQ(in.get(), '3');  // the position stays
}
