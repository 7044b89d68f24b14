// The score image's parts that need no window: the crop of the renderer's
// page to its opaque content, and the renderer's platform without a display.
#include "kinds/music/score_image.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace quillane;

namespace {

// An alpha channel drawn as text: '#' opaque, '+' half transparent, '.'
// transparent; rows of equal length.
struct Alpha {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};
Alpha alpha(const std::vector<std::string>& rows)
{
    Alpha a;
    a.height = static_cast<int>(rows.size());
    // An empty list gives a 0 by 0 image without bytes. Otherwise the first row sets the width for
    // all, so a row of another length would shift the pixels after it in the flat array.
    a.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const std::string& row : rows)
        for (char c : row)
            a.bytes.push_back(c == '#' ? 255 : c == '+' ? 128 : 0);
    return a;
}

} // namespace

TEST(ScoreImageCrop, TheBoxOfEveryOpaquePixel)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::optional<CropRectangle> expected;
    };
    // A rectangle is left, top, right, bottom with both ends inclusive: in the first case the '#'
    // marks span x 1 to 3 and y 1 to 2, hence {1, 1, 3, 2}. A single pixel has equal corners.
    const std::vector<Case> cases{
        {"a border all round", {".....", "..#..", ".###.", ".....", "....."}, CropRectangle{1, 1, 3, 2}},
        {"the widest row is not the first or the last",
         {"......", "...#..", "......", ".####.", "..#...", "......"}, CropRectangle{1, 1, 4, 4}},
        {"half transparent pixels are no content", {"+++", "+#+", "+++"}, CropRectangle{1, 1, 1, 1}},
        {"content touching every edge", {"#..", "...", "..#"}, CropRectangle{0, 0, 2, 2}},
        {"one pixel wide", {".", "#", "#", "."}, CropRectangle{0, 1, 0, 2}},
        {"no opaque pixel keeps the image whole", {"+..", "..."}, std::nullopt},
        {"no pixel at all", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const Alpha a = alpha(c.rows);
        EXPECT_EQ(opaqueContent(a.width, a.height, a.bytes.data()), c.expected) << c.what;
    }
    // The size is 4 by 4 here, so the null pointer alone must lead to "no box", before a byte is
    // read.
    EXPECT_EQ(opaqueContent(4, 4, nullptr), std::nullopt) << "an image without alpha";
}

TEST(ScoreImageRenderer, QtProgramsGetTheOffscreenPlatformOnlyWithoutADisplay)
{
    const char* display = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may no longer be valid once the environment changes
    // below.
    const std::string kept = display ? display : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    EXPECT_EQ(museScoreEnvironment(), std::vector<std::string>{"QT_QPA_PLATFORM=offscreen"});
    ::setenv("DISPLAY", ":99", 1);
    EXPECT_TRUE(museScoreEnvironment().empty());
    // The old pointer serves only as a flag here, telling an unset variable from one set to an
    // empty string; the value comes from the copy.
    if (display)
        ::setenv("DISPLAY", kept.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}
