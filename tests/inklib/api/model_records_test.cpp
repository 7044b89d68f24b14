// Binary records of the model families through the C API.
#include "qz.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Every field of a document that the getters reach, as text.
std::string describe(QzInkDocument* doc, bool withShear = true)
{
    std::ostringstream out;
    for (int i = 0; i < qzInkDocumentGetPageCount(doc); ++i) {
        QzInkPage* page = qzInkDocumentGetPage(doc, i);
        uint16_t address[4];
        qzInkPageGetAddress(page, address);
        out << "page " << qzInkPageGetWidth(page) << "x" << qzInkPageGetHeight(page) << " @" << address[0] << "."
            << address[1] << "." << address[2] << "." << address[3] << "\n";
        for (int k = 0; k < qzInkGetStrokeCount(page); ++k) {
            QzInkStroke* s = qzInkGetStroke(page, k);
            out << " stroke t" << qzInkStrokeGetStartTime(s) << " r" << qzInkStrokeGetTimeRate(s) << " m"
                << qzInkStrokeGetMaxPressure(s) << " w" << qzInkStrokeGetThickness(s) << " c" << std::hex
                << qzInkStrokeGetColor(s) << std::dec << " s" << qzInkStrokeGetScaleX(s) << ","
                << qzInkStrokeGetScaleY(s) << " o" << qzInkStrokeGetTranslationX(s) << ","
                << qzInkStrokeGetTranslationY(s);
            if (withShear)
                out << " h" << qzInkStrokeGetScaleXY(s) << "," << qzInkStrokeGetScaleYX(s);
            const int n = qzInkStrokeGetPointCount(s);
            std::vector<int16_t> x(n), y(n), t(n), p(n);
            qzInkStrokeGetPoints(s, n, x.data(), y.data(), t.data(), p.data());
            for (int j = 0; j < n; ++j)
                out << " (" << x[j] << "," << y[j] << "," << t[j] << "," << p[j] << ")";
            out << "\n";
        }
    }
    return out.str();
}

QzInkDocument* sampleDocument(bool withEmptyStroke)
{
    QzInkDocument* doc = qzCreateInkDocument();
    for (int i = 0; i < 2; ++i) {
        QzInkPage* page = qzCreateInkPage(100 + i, 50.5);
        const uint16_t address[4] = {1, 2, static_cast<uint16_t>(i), 65535};
        qzInkPageSetAddress(page, address);
        for (int k = 0; k < 3; ++k) {
            QzInkStroke* s = qzCreateInkStroke();
            for (int j = 0; j < 5 + k; ++j)
                qzInkStrokeAddPoint(s, 100 * k + 7 * j, -3 * j * j, 2 * j, 40 + j);
            qzInkStrokeSetStartTime(s, 123456789012LL + k);
            qzInkStrokeSetTimeRate(s, 133);
            qzInkStrokeSetMaxPressure(s, 1024);
            qzInkStrokeSetThickness(s, 0.75 + k);
            qzInkStrokeSetColor(s, 200, k, 20, 30);
            qzInkStrokeSetScale(s, 0.05, -0.05);
            qzInkStrokeSetScaleXY(s, 0.01, -0.02);
            qzInkStrokeSetTranslation(s, 10.5, -4.25);
            qzInkAddStroke(page, s);
            qzInkStrokeDestroy(s);
        }
        if (withEmptyStroke) {
            QzInkStroke* empty = qzCreateInkStroke();
            qzInkAddStroke(page, empty);
            qzInkStrokeDestroy(empty);
        }
        qzInkDocumentAddPage(doc, page);
        qzInkPageDestroy(page);
    }
    return doc;
}

} // namespace

TEST(ModelRecords, DocumentRoundTrip)
{
    struct Case {
        int compressed;
        bool keepsShear;
    };
    const Case cases[] = {{1, true}, {-1, true}, {0, false}};
    QzInkDocument* written = sampleDocument(true);
    QzInkDocument* expected = sampleDocument(false); // strokes without points are dropped
    for (const auto& c : cases) {
        QzWriter* writer = qzCreateWriter();
        qzInkDocumentWrite(written, writer, c.compressed);
        QzReader* reader = qzCreateReader(qzWriterGetBufferData(writer), qzWriterGetBufferLength(writer));
        QzInkDocument* read = qzCreateInkDocument();
        qzInkDocumentRead(read, reader);
        EXPECT_TRUE(qzReaderIsOk(reader)) << c.compressed;
        EXPECT_TRUE(qzReaderIsAtEnd(reader)) << c.compressed;
        EXPECT_EQ(describe(read, c.keepsShear), describe(expected, c.keepsShear)) << c.compressed;
        if (!c.keepsShear) {
            EXPECT_EQ(qzInkStrokeGetScaleXY(qzInkGetStroke(qzInkDocumentGetPage(read, 0), 0)), 0);
        }
        qzInkDocumentDestroy(read);
        qzReaderDestroy(reader);
        qzWriterDestroy(writer);
    }
    qzInkDocumentDestroy(expected);
    qzInkDocumentDestroy(written);
}

TEST(ModelRecords, EveryKindReadsBackAndReportsDamage)
{
    QzInkDocument* doc = sampleDocument(false);
    QzInkPage* page = qzInkDocumentGetPage(doc, 1);
    QzInkStroke* stroke = qzInkGetStroke(page, 2);

    QzWriter* writer = qzCreateWriter();
    // Page, ink and stroke records of the same objects compare through a
    // one-page document built from what was read.
    auto pageText = [](QzInkPage* p) {
        QzInkDocument* d = qzCreateInkDocument();
        qzInkDocumentAddPage(d, p);
        std::string text = describe(d);
        qzInkDocumentDestroy(d);
        return text;
    };

    qzInkPageWrite(page, writer, 1);
    {
        QzReader* r = qzCreateReader(qzWriterGetBufferData(writer), qzWriterGetBufferLength(writer));
        QzInkPage* p = qzCreateInkPage(1, 1);
        qzInkPageRead(p, r);
        EXPECT_TRUE(qzReaderIsAtEnd(r)) << "page";
        EXPECT_EQ(pageText(p), pageText(page)) << "page";
        qzInkPageDestroy(p);
        qzReaderDestroy(r);
    }

    qzWriterClear(writer);
    qzInkWrite(page, writer, 1);
    {
        QzReader* r = qzCreateReader(qzWriterGetBufferData(writer), qzWriterGetBufferLength(writer));
        // The ink record holds no page fields: start from a copy without strokes.
        QzInkPage* p = qzInkPageMakeCopy(page);
        qzInkClear(p);
        qzInkRead(qzInkPageGetInk(p), r);
        EXPECT_TRUE(qzReaderIsAtEnd(r)) << "ink";
        EXPECT_EQ(pageText(p), pageText(page)) << "ink";
        qzInkPageDestroy(p);
        qzReaderDestroy(r);
    }

    qzWriterClear(writer);
    qzInkStrokeWrite(stroke, writer, 1);
    {
        QzReader* r = qzCreateReader(qzWriterGetBufferData(writer), qzWriterGetBufferLength(writer));
        QzInkStroke* s = qzCreateInkStroke();
        qzInkStrokeRead(s, r);
        EXPECT_TRUE(qzReaderIsAtEnd(r)) << "stroke";
        QzInkPage* p = qzCreateInkPage(1, 1);
        QzInkPage* q = qzCreateInkPage(1, 1);
        qzInkAddStroke(p, s);
        qzInkAddStroke(q, stroke);
        EXPECT_EQ(pageText(p), pageText(q)) << "stroke";
        qzInkPageDestroy(q);
        qzInkPageDestroy(p);
        qzInkStrokeDestroy(s);
        qzReaderDestroy(r);
    }

    // A record cut short leaves its reader in error.
    qzWriterClear(writer);
    qzInkDocumentWrite(doc, writer, 1);
    const int length = qzWriterGetBufferLength(writer);
    for (int cut : {0, 1, 5, length / 2, length - 1}) {
        QzReader* r = qzCreateReader(qzWriterGetBufferData(writer), cut);
        QzInkDocument* d = qzCreateInkDocument();
        qzInkDocumentRead(d, r);
        EXPECT_FALSE(qzReaderIsOk(r)) << "cut at " << cut;
        qzInkDocumentDestroy(d);
        qzReaderDestroy(r);
    }
    qzWriterDestroy(writer);
    qzInkDocumentDestroy(doc);
}
