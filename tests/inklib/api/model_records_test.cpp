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
    // Comparing text makes a failure show which field differs. Doubles print with the stream's
    // default six significant digits, so smaller differences do not show.
    std::ostringstream out;
    for (int i = 0; i < qzInkDocumentGetPageCount(doc); ++i) {
        QzInkPage* page = qzInkDocumentGetPage(doc, i);
        uint16_t address[4];
        qzInkPageGetAddress(page, address);
        out << "page " << qzInkPageGetWidth(page) << "x" << qzInkPageGetHeight(page) << " @" << address[0] << "."
            << address[1] << "." << address[2] << "." << address[3] << "\n";
        for (int k = 0; k < qzInkGetStrokeCount(page); ++k) {
            QzInkStroke* s = qzInkGetStroke(page, k);
            // Only the colour is in hex. Without the switch back to decimal, the integers that
            // follow, including the point values, would print in hex too.
            out << " stroke t" << qzInkStrokeGetStartTime(s) << " r" << qzInkStrokeGetTimeRate(s) << " m"
                << qzInkStrokeGetMaxPressure(s) << " w" << qzInkStrokeGetThickness(s) << " c" << std::hex
                << qzInkStrokeGetColor(s) << std::dec << " s" << qzInkStrokeGetScaleX(s) << ","
                << qzInkStrokeGetScaleY(s) << " o" << qzInkStrokeGetTranslationX(s) << ","
                << qzInkStrokeGetTranslationY(s);
            // Left out for records that do not carry shear, where the two sides would differ by
            // design.
            if (withShear)
                out << " h" << qzInkStrokeGetScaleXY(s) << "," << qzInkStrokeGetScaleYX(s);
            // qzInkStrokeGetPoints demands the exact count, so the arrays are sized from it. An
            // empty stroke gives n = 0 and a line without points.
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

// Builds two pages of three strokes with 5, 6 and 7 points; the caller destroys the result. Values
// vary with page and stroke, so swapped or repeated entries show up. With withEmptyStroke each
// page gets a fourth stroke that has no points.
QzInkDocument* sampleDocument(bool withEmptyStroke)
{
    QzInkDocument* doc = qzCreateInkDocument();
    for (int i = 0; i < 2; ++i) {
        QzInkPage* page = qzCreateInkPage(100 + i, 50.5);
        const uint16_t address[4] = {1, 2, static_cast<uint16_t>(i), 65535};
        qzInkPageSetAddress(page, address);
        for (int k = 0; k < 3; ++k) {
            QzInkStroke* s = qzCreateInkStroke();
            // Times rise by 2, so none has to be raised on storing. The last point of the third
            // stroke (k = 2, j = 6) is (242, -108, 12, 46).
            for (int j = 0; j < 5 + k; ++j)
                qzInkStrokeAddPoint(s, 100 * k + 7 * j, -3 * j * j, 2 * j, 40 + j);
            qzInkStrokeSetStartTime(s, 123456789012LL + k);
            qzInkStrokeSetTimeRate(s, 133);
            qzInkStrokeSetMaxPressure(s, 1024);
            qzInkStrokeSetThickness(s, 0.75 + k);
            qzInkStrokeSetColor(s, 200, k, 20, 30);
            // 0.05 is not a whole number of 1/65536 steps and is rounded here. Both sample
            // documents pass through this setter, so they hold the same rounded value.
            qzInkStrokeSetScale(s, 0.05, -0.05);
            qzInkStrokeSetScaleXY(s, 0.01, -0.02);
            qzInkStrokeSetTranslation(s, 10.5, -4.25);
            qzInkAddStroke(page, s);
            // The page has its own copy by now, so the local stroke is released on each turn; the
            // page below is treated the same way.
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
    // A compressed argument of -1 acts like 1. With 0 the record loses the shear but keeps
    // everything else that describe prints.
    const Case cases[] = {{1, true}, {-1, true}, {0, false}};
    QzInkDocument* written = sampleDocument(true);
    QzInkDocument* expected = sampleDocument(false); // strokes without points are dropped
    for (const auto& c : cases) {
        QzWriter* writer = qzCreateWriter();
        qzInkDocumentWrite(written, writer, c.compressed);
        // The reader is given the writer's own buffer, so the writer is destroyed only after the
        // reader.
        QzReader* reader = qzCreateReader(qzWriterGetBufferData(writer), qzWriterGetBufferLength(writer));
        QzInkDocument* read = qzCreateInkDocument();
        qzInkDocumentRead(read, reader);
        EXPECT_TRUE(qzReaderIsOk(reader)) << c.compressed;
        // Being at the end as well as error-free shows that the read took in exactly what was
        // written, with no bytes left over.
        EXPECT_TRUE(qzReaderIsAtEnd(reader)) << c.compressed;
        EXPECT_EQ(describe(read, c.keepsShear), describe(expected, c.keepsShear)) << c.compressed;
        if (!c.keepsShear) {
            // The sample set 0.01 here; without shear in the record the stroke reads back with 0.
            EXPECT_EQ(qzInkStrokeGetScaleXY(qzInkGetStroke(qzInkDocumentGetPage(read, 0), 0)), 0);
        }
        qzInkDocumentDestroy(read);
        qzReaderDestroy(reader);
        qzWriterDestroy(writer);
    }
    qzInkDocumentDestroy(expected);
    qzInkDocumentDestroy(written);
}

// Each kind of record is written from the same page and read into a target whose description must
// match that page. A second part cuts a document record at several lengths.
TEST(ModelRecords, EveryKindReadsBackAndReportsDamage)
{
    QzInkDocument* doc = sampleDocument(false);
    // A page of one stroke, so that page, ink and stroke records all carry
    // the same strokes.
    QzInkPage* source = qzInkPageMakeCopy(qzInkDocumentGetPage(doc, 1));
    // The higher index goes first; removing 1 first would move stroke 2 down to index 1. Stroke 0,
    // with its 5 points, remains.
    qzInkRemoveStroke(source, 2);
    qzInkRemoveStroke(source, 1);

    // Gives every record kind the same page-based interface. pageFieldsInRecord tells whether size
    // and address come from the record or must be supplied by the test.
    struct Case {
        const char* what;
        void (*write)(QzInkPage* source, QzWriter* writer);
        void (*read)(QzInkPage* target, QzReader* reader);
        bool pageFieldsInRecord;
    };
    const Case cases[] = {
        {"page", [](QzInkPage* p, QzWriter* w) { qzInkPageWrite(p, w, 1); },
         [](QzInkPage* t, QzReader* r) { qzInkPageRead(t, r); }, true},
        {"ink", [](QzInkPage* p, QzWriter* w) { qzInkWrite(qzInkPageGetInk(p), w, 1); },
         [](QzInkPage* t, QzReader* r) { qzInkRead(qzInkPageGetInk(t), r); }, false},
        {"stroke", [](QzInkPage* p, QzWriter* w) { qzInkStrokeWrite(qzInkGetStroke(p, 0), w, 1); },
         [](QzInkPage* t, QzReader* r) {
             // A stroke record is read into a stroke of its own; the target then takes a copy, and
             // the temporary is destroyed.
             QzInkStroke* s = qzCreateInkStroke();
             qzInkStrokeRead(s, r);
             qzInkAddStroke(t, s);
             qzInkStrokeDestroy(s);
         },
         false},
    };
    // describe works on documents, so the page is wrapped in one to get the expected text.
    QzInkDocument* one = qzCreateInkDocument();
    qzInkDocumentAddPage(one, source);
    const std::string expected = describe(one);
    for (const auto& c : cases) {
        QzWriter* writer = qzCreateWriter();
        c.write(source, writer);
        QzReader* reader = qzCreateReader(qzWriterGetBufferData(writer), qzWriterGetBufferLength(writer));
        // A page record must bring its own size, so its target starts at 1 by 1. Ink and stroke
        // records lack size and address, so their target borrows them from the source.
        QzInkPage* target = c.pageFieldsInRecord ? qzCreateInkPage(1, 1) : qzInkPageMakeCopy(source);
        // Removes the borrowed strokes but keeps size and address, so any stroke found later was
        // read from the record.
        qzInkClear(target);
        c.read(target, reader);
        EXPECT_TRUE(qzReaderIsAtEnd(reader)) << c.what;
        QzInkDocument* got = qzCreateInkDocument();
        qzInkDocumentAddPage(got, target);
        EXPECT_EQ(describe(got), expected) << c.what;
        qzInkDocumentDestroy(got);
        qzInkPageDestroy(target);
        qzReaderDestroy(reader);
        qzWriterDestroy(writer);
    }
    qzInkDocumentDestroy(one);
    qzInkPageDestroy(source);

    // A record cut short leaves its reader in error.
    QzWriter* writer = qzCreateWriter();
    qzInkDocumentWrite(doc, writer, 1);
    const int length = qzWriterGetBufferLength(writer);
    // The cuts run from no data at all to a single missing byte, which must be noticed too.
    for (int cut : {0, 1, 5, length / 2, length - 1}) {
        // The bytes are the same each time; only the length told to the reader shrinks.
        QzReader* r = qzCreateReader(qzWriterGetBufferData(writer), cut);
        QzInkDocument* d = qzCreateInkDocument();
        // The target may be left partly filled, so only the reader's state is checked. It still
        // has to be destroyed.
        qzInkDocumentRead(d, r);
        EXPECT_FALSE(qzReaderIsOk(r)) << "cut at " << cut;
        qzInkDocumentDestroy(d);
        qzReaderDestroy(r);
    }
    qzWriterDestroy(writer);
    qzInkDocumentDestroy(doc);
}
