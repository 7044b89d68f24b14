// The ink model's C API, used through qz.h and the shared library only.
#include "qz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// Ties a stroke to the test's scope, so an ASSERT that returns early still destroys it. A copy of
// this struct would destroy the same stroke twice, which is why the tests pass h around and not
// the wrapper.
struct StrokeHandle {
    QzInkStroke* h = qzCreateInkStroke();
    ~StrokeHandle() { qzInkStrokeDestroy(h); }
};

// Same scheme for a page. Both arguments have defaults, so a plain declaration gives a 210 by 297
// page where the size does not matter.
struct PageHandle {
    QzInkPage* h;
    PageHandle(double w = 210, double hgt = 297) : h(qzCreateInkPage(w, hgt)) {}
    ~PageHandle() { qzInkPageDestroy(h); }
};

// Same scheme for a document. Adding a page to it stores a copy, so the document and a PageHandle
// can go out of scope in either order.
struct DocumentHandle {
    QzInkDocument* h = qzCreateInkDocument();
    ~DocumentHandle() { qzInkDocumentDestroy(h); }
};

// Appends to the points already there, with time 0 and pressure 1 for each, for tests that look at
// geometry alone.
void addPoints(QzInkStroke* s, const std::vector<std::pair<int, int>>& xy)
{
    for (const auto& [x, y] : xy)
        qzInkStrokeAddPoint(s, x, y, 0, 1);
}

} // namespace

// There is nothing to expect here: the test passes when all four calls return.
TEST(ModelApi, DestroyAcceptsNull)
{
    qzInkDestroy(nullptr);
    qzInkStrokeDestroy(nullptr);
    qzInkPageDestroy(nullptr);
    qzInkDocumentDestroy(nullptr);
}

// The stroke is added once through each handle and both counts reach 2, so the two handles lead to
// one stroke list. It also shows that adding the same stroke twice gives two entries.
TEST(ModelApi, PageHandleIsItsInk)
{
    PageHandle page;
    StrokeHandle stroke;
    QzInk* ink = qzInkPageGetInk(page.h);
    EXPECT_EQ(ink, page.h);
    qzInkAddStroke(ink, stroke.h);
    qzInkAddStroke(page.h, stroke.h);
    EXPECT_EQ(qzInkGetStrokeCount(page.h), 2);
    EXPECT_EQ(qzInkGetStrokeCount(ink), 2);
}

// Each component keeps its low 8 bits, and the four are packed as alpha, red, green, blue from the
// high byte down. Out-of-range values wrap and are not clamped.
TEST(ModelApi, ColoursAreCutAndPacked)
{
    struct Case {
        int a, r, g, b;
        uint32_t packed;
    };
    // In the second row 256 becomes 0 and 257, 258, 259 become 1, 2, 3, so alpha wraps to fully
    // transparent. In the third, -1 becomes 0xFF, 128 is 0x80 and 511 becomes 0xFF.
    const Case cases[] = {
        {255, 1, 2, 3, 0xFF010203u},
        {256, 257, 258, 259, 0x00010203u},
        {-1, 0, 128, 511, 0xFF0080FFu},
        {0, 0, 0, 0, 0},
    };
    StrokeHandle s;
    EXPECT_EQ(qzInkStrokeGetColor(s.h), 0xFF000000u) << "opaque black by default";
    for (const auto& c : cases) {
        qzInkStrokeSetColor(s.h, c.a, c.r, c.g, c.b);
        EXPECT_EQ(qzInkStrokeGetColor(s.h), c.packed) << c.a << " " << c.r << " " << c.g << " " << c.b;
    }
}

// Reals are held as fixed-point numbers: scale and shear in steps of 1/65536, translation,
// thickness and page size in steps of 1/256. A getter therefore returns the nearest step and not
// the value that was set.
TEST(ModelApi, RealValuesReadBackRounded)
{
    // One row per field. A setter that takes two values is wrapped in a lambda that fills the
    // other one with 1 for scale or 0 for shear and translation.
    struct Case {
        const char* what;
        void (*set)(QzInkStroke*, double);
        double (*get)(const QzInkStroke*);
        double value, readBack;
    };
    // 0.1 * 65536 is 6553.6, stored as 6554; 12.3 * 256 is 3148.8, stored as 3149; 0.3 * 256 is
    // 76.8, stored as 77. 1e-6 and -0.001 are less than half a step from zero and vanish. NaN is
    // stored as 0.
    const Case cases[] = {
        {"scale x", [](QzInkStroke* s, double v) { qzInkStrokeSetScale(s, v, 1); }, qzInkStrokeGetScaleX, 0.1, 6554.0 / 65536},
        {"scale y", [](QzInkStroke* s, double v) { qzInkStrokeSetScale(s, 1, v); }, qzInkStrokeGetScaleY, -0.25, -0.25},
        {"shear xy", [](QzInkStroke* s, double v) { qzInkStrokeSetScaleXY(s, v, 0); }, qzInkStrokeGetScaleXY, 1e-6, 0},
        {"shear yx", [](QzInkStroke* s, double v) { qzInkStrokeSetScaleXY(s, 0, v); }, qzInkStrokeGetScaleYX, 0.75, 0.75},
        {"translation x", [](QzInkStroke* s, double v) { qzInkStrokeSetTranslation(s, v, 0); }, qzInkStrokeGetTranslationX, -0.001, 0},
        {"translation y", [](QzInkStroke* s, double v) { qzInkStrokeSetTranslation(s, 0, v); }, qzInkStrokeGetTranslationY, 12.3, 3149.0 / 256},
        {"thickness", qzInkStrokeSetThickness, qzInkStrokeGetThickness, 0.3, 77.0 / 256},
        {"NaN thickness", qzInkStrokeSetThickness, qzInkStrokeGetThickness, NAN, 0},
    };
    StrokeHandle s;
    for (const auto& c : cases) {
        c.set(s.h, c.value);
        // Exact comparison of doubles works because each expected value is an integer over a power
        // of two, which a double holds without error.
        EXPECT_EQ(c.get(s.h), c.readBack) << c.what;
    }

    // 100.5 * 256 is a whole number and survives unchanged; 0.001 * 256 is 0.256 and rounds to 0.
    PageHandle page(100.5, 0.001);
    EXPECT_EQ(qzInkPageGetWidth(page.h), 100.5);
    EXPECT_EQ(qzInkPageGetHeight(page.h), 0);
    qzInkPageSetSize(page.h, 1e300, -1e300); // saturates instead of overflowing
    // The limits are those of a signed 32-bit integer divided by 256, about 8388608 either way.
    EXPECT_EQ(qzInkPageGetWidth(page.h), 2147483647.0 / 256);
    EXPECT_EQ(qzInkPageGetHeight(page.h), -2147483648.0 / 256);
}

// Time rate, maximum pressure and the point fields keep the low 16 bits and read back signed,
// while the start time keeps its full 64-bit value.
TEST(ModelApi, IntegerFieldsAreCutTo16Bits)
{
    StrokeHandle s;
    // A new stroke starts with time rate 75 and maximum pressure 1; these are checked before the
    // setters run.
    EXPECT_EQ(qzInkStrokeGetTimeRate(s.h), 75);
    EXPECT_EQ(qzInkStrokeGetMaxPressure(s.h), 1);
    qzInkStrokeSetTimeRate(s.h, 65535);
    qzInkStrokeSetMaxPressure(s.h, 65536 + 1024);
    EXPECT_EQ(qzInkStrokeGetTimeRate(s.h), -1) << "sign-extended";
    EXPECT_EQ(qzInkStrokeGetMaxPressure(s.h), 1024);
    // This value needs far more than 32 bits, so a narrower field on the way in or out would show.
    qzInkStrokeSetStartTime(s.h, INT64_C(-5000000000000));
    EXPECT_EQ(qzInkStrokeGetStartTime(s.h), INT64_C(-5000000000000));

    // 70000 - 65536 is 4464, and -32769 + 65536 is 32767, so both coordinates wrap.
    qzInkStrokeAddPoint(s.h, 70000, -32769, 5, 0);
    int16_t x, y, t, p;
    // An ASSERT, because after a failed call the four variables would be read uninitialised.
    ASSERT_EQ(qzInkStrokeGetPoints(s.h, 1, &x, &y, &t, &p), 0);
    EXPECT_EQ(x, 4464);
    EXPECT_EQ(y, 32767);
    EXPECT_EQ(t, 5);
    EXPECT_EQ(p, 1) << "pressure 0 is stored as 1";
}

// Both array functions return 0 for success and 1 for refusal.
TEST(ModelApi, SetAndGetPoints)
{
    StrokeHandle s;
    const int16_t x[] = {1, 2, 3}, y[] = {-1, -2, -3}, t[] = {0, 0, 0}, p[] = {0, 5, -6};
    EXPECT_EQ(qzInkStrokeSetPoints(s.h, 3, x, y, t, p), 0);
    ASSERT_EQ(qzInkStrokeGetPointCount(s.h), 3);

    int16_t gx[3], gy[3], gt[3], gp[3];
    EXPECT_EQ(qzInkStrokeGetPoints(s.h, 3, gx, gy, gt, gp), 0);
    // A time must exceed the one before it, so 0, 0, 0 becomes 0, 1, 2. Pressure 0 becomes 1, but
    // the negative pressure is kept.
    const int16_t times[] = {0, 1, 2}, pressures[] = {1, 5, -6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gx[i], x[i]);
        EXPECT_EQ(gy[i], y[i]);
        EXPECT_EQ(gt[i], times[i]) << "times that do not grow are raised";
        EXPECT_EQ(gp[i], pressures[i]);
    }

    // A wrong count copies nothing.
    int16_t untouched[4] = {99, 99, 99, 99};
    // The count must equal the stroke's 3 points exactly; even 0 is refused. The buffer has room
    // for the largest count tried.
    for (int count : {2, 4, 0, -1}) {
        EXPECT_EQ(qzInkStrokeGetPoints(s.h, count, untouched, untouched, untouched, untouched), 1) << count;
        EXPECT_EQ(untouched[0], 99) << count;
    }

    // A refused call leaves the old points in place, hence the count of 3 after it.
    EXPECT_EQ(qzInkStrokeSetPoints(s.h, -1, x, y, t, p), 1) << "a negative count is refused";
    EXPECT_EQ(qzInkStrokeGetPointCount(s.h), 3);
    // Setting zero points empties the stroke and needs no arrays. Reading zero points then
    // succeeds, since the count matches again.
    EXPECT_EQ(qzInkStrokeSetPoints(s.h, 0, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(qzInkStrokeGetPointCount(s.h), 0);
    EXPECT_EQ(qzInkStrokeGetPoints(s.h, 0, nullptr, nullptr, nullptr, nullptr), 0);
}

// The points are stored interleaved as x, y, t, p, each an int16_t. A point takes 8 bytes, and
// field f starts 2 * f bytes into it.
TEST(ModelApi, PointArraysLieInsideTheStroke)
{
    StrokeHandle s;
    EXPECT_EQ(qzInkStrokeGetFirstX(s.h), nullptr) << "no points";
    qzInkStrokeAddPoint(s.h, 10, 20, 30, 40);
    qzInkStrokeAddPoint(s.h, 11, 21, 31, 41);
    const int16_t* fields[] = {qzInkStrokeGetFirstX(s.h), qzInkStrokeGetFirstY(s.h), qzInkStrokeGetFirstT(s.h),
                               qzInkStrokeGetFirstP(s.h)};
    const int strides[] = {qzInkStrokeGetXByteStride(s.h), qzInkStrokeGetYByteStride(s.h),
                           qzInkStrokeGetTByteStride(s.h), qzInkStrokeGetPByteStride(s.h)};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(strides[f], 8);
        EXPECT_EQ(reinterpret_cast<const char*>(fields[f]) - reinterpret_cast<const char*>(fields[0]), 2 * f);
        int16_t second;
        // The stride counts bytes, not int16_t elements, so the step is taken on a char pointer
        // before the value is copied out.
        std::memcpy(&second, reinterpret_cast<const char*>(fields[f]) + strides[f], sizeof second);
        // For f = 2, the time, the first value is 30 and the second, 8 bytes on, is 31.
        EXPECT_EQ(*fields[f], 10 * (f + 1));
        EXPECT_EQ(second, 10 * (f + 1) + 1);
    }
}

// Strokes are copied on the way in and lent out by qzInkGetStroke, so the caller destroys what it
// created or copied but not what it got from an ink.
TEST(ModelApi, OwnershipOfStrokes)
{
    QzInk* ink = qzCreateInk();
    StrokeHandle s;
    qzInkStrokeAddPoint(s.h, 1, 1, 0, 1);
    qzInkAddStroke(ink, s.h);
    qzInkStrokeAddPoint(s.h, 2, 2, 0, 1);
    EXPECT_EQ(qzInkStrokeGetPointCount(qzInkGetStroke(ink, 0)), 1) << "the ink holds a copy";

    qzInkStrokeSetColor(qzInkGetStroke(ink, 0), 255, 9, 9, 9);
    EXPECT_EQ(qzInkStrokeGetColor(qzInkGetStroke(ink, 0)), 0xFF090909u) << "get hands out the stroke itself";

    // A copy made by this call belongs to the caller and is destroyed at the end of the test.
    QzInk* copy = qzInkMakeCopy(ink);
    qzInkClear(ink);
    EXPECT_EQ(qzInkGetStrokeCount(ink), 0);
    EXPECT_EQ(qzInkGetStrokeCount(copy), 1) << "copies are deep";

    // The ink was just cleared, so its one stroke comes from the copy. Assigning the ink to itself
    // must not empty it.
    qzInkAssign(ink, copy);
    qzInkAssign(ink, ink);
    EXPECT_EQ(qzInkGetStrokeCount(ink), 1);

    QzInkStroke* strokeCopy = qzInkStrokeMakeCopy(s.h);
    StrokeHandle other;
    qzInkStrokeAssign(other.h, strokeCopy);
    // The source is destroyed before the target is read, so the two points counted next must be
    // the target's own.
    qzInkStrokeDestroy(strokeCopy);
    EXPECT_EQ(qzInkStrokeGetPointCount(other.h), 2);
    qzInkStrokeClear(other.h);
    EXPECT_EQ(qzInkStrokeGetPointCount(other.h), 0);

    // The ink holds one stroke, so 1 is the first index out of range. Reading there gives null,
    // and removing there changes nothing.
    EXPECT_EQ(qzInkGetStroke(ink, 1), nullptr);
    EXPECT_EQ(qzInkGetStroke(ink, -1), nullptr);
    qzInkRemoveStroke(ink, 5);
    EXPECT_EQ(qzInkGetStrokeCount(ink), 1);
    qzInkRemoveStroke(ink, 0);
    EXPECT_EQ(qzInkGetStrokeCount(ink), 0);
    qzInkDestroy(copy);
    qzInkDestroy(ink);
}

// The two sizes of the same page, 10 wide and then 30 wide, serve as labels that tell which copy
// sits at which index.
TEST(ModelApi, DocumentPages)
{
    DocumentHandle doc;
    PageHandle page(10, 20);
    // 65535 would come back as -1 if an address part were handled as a signed 16-bit number.
    const uint16_t address[4] = {1, 2, 3, 65535};
    qzInkPageSetAddress(page.h, address);
    uint16_t got[4] = {};
    qzInkPageGetAddress(page.h, got);
    EXPECT_EQ(std::vector<uint16_t>(got, got + 4), std::vector<uint16_t>(address, address + 4));

    qzInkDocumentAddPage(doc.h, page.h);
    // Resizing after the add must not reach the stored page, which stays 10 wide. The insertion at
    // 0 then puts the 30 wide copy in front of it.
    qzInkPageSetSize(page.h, 30, 40);
    qzInkDocumentInsertPage(doc.h, page.h, 0);
    qzInkDocumentInsertPage(doc.h, page.h, 3);  // past the end: ignored
    qzInkDocumentInsertPage(doc.h, page.h, -1); // ignored
    ASSERT_EQ(qzInkDocumentGetPageCount(doc.h), 2);
    EXPECT_EQ(qzInkPageGetWidth(qzInkDocumentGetPage(doc.h, 0)), 30);
    EXPECT_EQ(qzInkPageGetWidth(qzInkDocumentGetPage(doc.h, 1)), 10);
    EXPECT_EQ(qzInkDocumentGetPage(doc.h, 2), nullptr);
    // An insert position may run from 0 to the page count inclusive. The widths are now 30, 10,
    // 30.
    qzInkDocumentInsertPage(doc.h, page.h, 2); // at the end: appends
    EXPECT_EQ(qzInkDocumentGetPageCount(doc.h), 3);

    QzInkDocument* copy = qzInkDocumentMakeCopy(doc.h);
    // Removing page 0 leaves widths 10, 30; index 7 is ignored. The copy keeps its three pages.
    qzInkDocumentRemovePage(doc.h, 0);
    qzInkDocumentRemovePage(doc.h, 7);
    EXPECT_EQ(qzInkDocumentGetPageCount(doc.h), 2);
    EXPECT_EQ(qzInkPageGetWidth(qzInkDocumentGetPage(doc.h, 0)), 10);
    EXPECT_EQ(qzInkDocumentGetPageCount(copy), 3);
    qzInkDocumentAssign(doc.h, copy);
    qzInkDocumentDestroy(copy);
    ASSERT_EQ(qzInkDocumentGetPageCount(doc.h), 3);
    // Page 1 is the 10 wide one; its address has come through the add, the document copy and the
    // assignment.
    qzInkPageGetAddress(qzInkDocumentGetPage(doc.h, 1), got);
    EXPECT_EQ(got[3], 65535);

    QzInkPage* pageCopy = qzInkPageMakeCopy(qzInkDocumentGetPage(doc.h, 0));
    PageHandle assigned;
    qzInkPageAssign(assigned.h, pageCopy);
    qzInkPageDestroy(pageCopy);
    EXPECT_EQ(qzInkPageGetHeight(assigned.h), 40);
}

// One long sequence: each step starts from the transform the previous one left, so the expected
// numbers depend on the order.
TEST(ModelApi, EditsAndMeasures)
{
    StrokeHandle s;
    addPoints(s.h, {{0, 0}, {10, 0}, {10, 5}});
    qzInkStrokeSetTranslation(s.h, 1, 1);
    // Scaling acts on the whole placed stroke, so the translation (1, 1) is doubled along with the
    // points.
    qzInkStrokeScale(s.h, 2, 2);
    EXPECT_EQ(qzInkStrokeGetTranslationX(s.h), 2);
    EXPECT_EQ(qzInkStrokeGetTranslationY(s.h), 2);

    QzBoundingBox box;
    // Point 1 to the end (-1) covers (10, 0) and (10, 5). Doubled and moved by 2 they are (22, 2)
    // and (22, 12); the thickness adds nothing to the box.
    qzInkStrokeComputeBoundingBox(s.h, 1, -1, &box);
    EXPECT_EQ(box.xMin, 22);
    EXPECT_EQ(box.yMin, 2);
    EXPECT_EQ(box.xMax, 22);
    EXPECT_EQ(box.yMax, 12);

    qzInkStrokeTranslate(s.h, -2, -2);
    // The shift back to the origin makes the points (0, 0), (20, 0), (20, 10), and the half turn
    // negates them. The comparison is exact, so the tiny error in sin(pi) must not survive.
    qzInkStrokeRotate(s.h, 0, 0, std::numbers::pi);
    qzInkStrokeComputeBoundingBox(s.h, 0, -1, &box);
    EXPECT_EQ(box.xMin, -20);
    EXPECT_EQ(box.yMin, -10);
    EXPECT_EQ(box.xMax, 0);
    EXPECT_EQ(box.yMax, 0);

    qzInkStrokeSimulatePressure(s.h, 1);
    EXPECT_EQ(qzInkStrokeGetMaxPressure(s.h), 256);
    // The stride is in bytes and the pointer steps by int16_t, so 8 / 2 = 4 elements lead to the
    // second point's pressure.
    EXPECT_EQ(qzInkStrokeGetFirstP(s.h)[qzInkStrokeGetPByteStride(s.h) / 2], 129) << "the middle point of three";

    PageHandle page(100, 50);
    qzInkAddStroke(page.h, s.h);
    qzInkPageRotate90(page.h, 1);
    EXPECT_EQ(qzInkPageGetWidth(page.h), 50);
    EXPECT_EQ(qzInkPageGetHeight(page.h), 100);
    // A null range measures the whole ink. The points (0, 0), (-20, 0), (-20, -10) become (50, 0),
    // (50, -20), (60, -20).
    qzInkComputeBoundingBox(page.h, nullptr, &box); // X' = 50 - Y, Y' = X
    EXPECT_EQ(box.xMin, 50);
    EXPECT_EQ(box.xMax, 60);
    EXPECT_EQ(box.yMin, -20);
    EXPECT_EQ(box.yMax, 0);
    // Starting at point 2 of stroke 0 leaves only (60, -20) to measure.
    const QzInkRange range = {0, 2, -1, -1};
    qzInkComputeBoundingBox(page.h, &range, &box);
    EXPECT_EQ(box.xMin, 60);
    EXPECT_EQ(box.yMin, -20);

    // The nearest spot is on the segment between (50, -20) and (60, -20), 5 away; its end points
    // are about 7.07 away and would miss. The limit is exclusive, so a distance of exactly 5 does
    // not count.
    EXPECT_EQ(qzInkFindNearestStroke(page.h, 55, -25, 5.5), 0);
    EXPECT_EQ(qzInkFindNearestStroke(page.h, 55, -25, 5), -1);
}

// Such an edit is refused as a whole: translating by (NaN, 1) must not move y from 5 to 6 either.
TEST(ModelApi, TransformsThatWouldBeNaNLeaveTheStroke)
{
    StrokeHandle s;
    addPoints(s.h, {{0, 0}, {10, 5}});
    qzInkStrokeSetScale(s.h, 2, 3);
    qzInkStrokeSetScaleXY(s.h, 0.5, 0.25);
    qzInkStrokeSetTranslation(s.h, 4, 5);
    // Gathers the six stored transform values so that one comparison covers them all.
    const auto transform = [&] {
        return std::vector<double>{qzInkStrokeGetScaleX(s.h),       qzInkStrokeGetScaleY(s.h),
                                   qzInkStrokeGetScaleXY(s.h),      qzInkStrokeGetScaleYX(s.h),
                                   qzInkStrokeGetTranslationX(s.h), qzInkStrokeGetTranslationY(s.h)};
    };
    const std::vector<double> before = transform();
    const double nan = std::nan(""), inf = INFINITY;
    struct Case {
        const char* what;
        void (*apply)(QzInkStroke*, double, double);
        double a, b;
    };
    const auto translate = [](QzInkStroke* h, double a, double b) { qzInkStrokeTranslate(h, a, b); };
    const auto scale = [](QzInkStroke* h, double a, double b) { qzInkStrokeScale(h, a, b); };
    const auto rotate = [](QzInkStroke* h, double a, double b) { qzInkStrokeRotate(h, a, b, 0.5); };
    // Here the first value is the angle and the second is unused, so that every case fits the one
    // function signature.
    const auto angle = [](QzInkStroke* h, double a, double) { qzInkStrokeRotate(h, 1, 1, a); };
    const Case cases[] = {
        {"translate by NaN in x", translate, nan, 1},  {"translate by NaN in y", translate, 1, nan},
        {"scale by NaN", scale, nan, 1},                {"scale by infinity", scale, 1, inf},
        {"rotate about a NaN centre", rotate, nan, 0}, {"rotate about an infinite centre", rotate, 0, -inf},
        {"rotate by NaN", angle, nan, 0},               {"rotate by infinity", angle, inf, 0},
    };
    // The stroke is not reset between cases, so one that changes it makes the later ones fail as
    // well.
    for (const Case& c : cases) {
        c.apply(s.h, c.a, c.b);
        EXPECT_EQ(transform(), before) << c.what;
    }
    // Guards against passing merely because edits do nothing: 4 + 1 is 5.
    qzInkStrokeTranslate(s.h, 1, -1);
    EXPECT_EQ(qzInkStrokeGetTranslationX(s.h), 5) << "finite values still apply";
}
