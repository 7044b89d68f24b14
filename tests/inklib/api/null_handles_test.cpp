// Every function of the C API given a null handle returns its failure value
// and touches nothing, through the shared library as callers use it.
#include "qz.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A real object of each kind beside the null one, so that a function taking
// two handles is also tried with only one of them null.
struct Objects {
    // Members are initialised in the order they are declared, and the destructor releases the
    // handles in the reverse order.
    QzInk* ink = qzCreateInk();
    QzInkStroke* stroke = qzCreateInkStroke();
    QzInkPage* page = qzCreateInkPage(210, 297);
    QzInkDocument* document = qzCreateInkDocument();
    QzWriter* writer = qzCreateWriter();
    QzRenderer* renderer = qzCreateRenderer(4);
    QzInkResampler* resampler = qzCreateInkResamplerFloat();
    // Declared before the reader, which is created over its address. One byte of input is enough,
    // since the tests only look at the reader's error state.
    uint8_t byte = 0;
    QzReader* reader = qzCreateReader(&byte, 1);
    // The body runs before the members go away, so the byte still exists while its reader is being
    // destroyed.
    ~Objects()
    {
        qzReaderDestroy(reader);
        qzInkResamplerDestroy(resampler);
        qzRendererDestroy(renderer);
        qzWriterDestroy(writer);
        qzInkDocumentDestroy(document);
        qzInkPageDestroy(page);
        qzInkStrokeDestroy(stroke);
        qzInkDestroy(ink);
    }
};

} // namespace

// Goes through ink, stroke, page and document in turn. Calls with a return value are checked
// directly; void calls must simply return, and their effect on the real objects is checked at the
// end of a group.
TEST(NullHandles, ModelFamilies)
{
    Objects o;
    // Recognisable start values, so that a write to the box by a failed call would show.
    QzBoundingBox box{1, 2, 3, 4};
    int16_t v[1] = {7};

    EXPECT_EQ(qzInkMakeCopy(nullptr), nullptr);
    // Assignment is tried with each side null in turn, since either handle may be the missing one.
    qzInkAssign(nullptr, o.ink);
    qzInkAssign(o.ink, nullptr);
    qzInkAddStroke(nullptr, o.stroke);
    qzInkAddStroke(o.ink, nullptr);
    qzInkRemoveStroke(nullptr, 0);
    qzInkClear(nullptr);
    EXPECT_EQ(qzInkGetStroke(nullptr, 0), nullptr);
    EXPECT_EQ(qzInkGetStrokeCount(nullptr), 0);
    qzInkComputeBoundingBox(nullptr, nullptr, &box);
    EXPECT_EQ(box.xMin, 1) << "the box is left alone";
    // -1 is also the answer when no stroke is near enough, so a caller handles both cases alike.
    EXPECT_EQ(qzInkFindNearestStroke(nullptr, 0, 0, 10), -1);
    // The writer is a real one, shared by the write calls of all four families; its length is
    // checked once, after the document calls.
    qzInkWrite(nullptr, o.writer, 1);
    qzInkWrite(o.ink, nullptr, 1);
    qzInkRender(nullptr, nullptr, o.renderer);
    qzInkRender(o.ink, nullptr, nullptr);
    // Adding a null stroke must not leave an empty entry behind in the real ink.
    EXPECT_EQ(qzInkGetStrokeCount(o.ink), 0);

    EXPECT_EQ(qzInkStrokeMakeCopy(nullptr), nullptr);
    qzInkStrokeAssign(nullptr, o.stroke);
    qzInkStrokeAssign(o.stroke, nullptr);
    qzInkStrokeAddPoint(nullptr, 1, 2, 3, 4);
    // Count and arrays are valid, so the null handle alone causes the refusal.
    EXPECT_EQ(qzInkStrokeSetPoints(nullptr, 1, v, v, v, v), 1);
    // A count of 0 succeeds on a real stroke without points, but a null stroke is still reported
    // as 1.
    EXPECT_EQ(qzInkStrokeGetPoints(nullptr, 0, v, v, v, v), 1);
    qzInkStrokeClear(nullptr);
    EXPECT_EQ(qzInkStrokeGetPointCount(nullptr), 0);
    EXPECT_EQ(qzInkStrokeGetFirstX(nullptr), nullptr);
    EXPECT_EQ(qzInkStrokeGetFirstY(nullptr), nullptr);
    EXPECT_EQ(qzInkStrokeGetFirstT(nullptr), nullptr);
    EXPECT_EQ(qzInkStrokeGetFirstP(nullptr), nullptr);
    // A real stroke reports 8 here; 0 goes with the null pointers returned above.
    EXPECT_EQ(qzInkStrokeGetXByteStride(nullptr), 0);
    EXPECT_EQ(qzInkStrokeGetYByteStride(nullptr), 0);
    EXPECT_EQ(qzInkStrokeGetTByteStride(nullptr), 0);
    EXPECT_EQ(qzInkStrokeGetPByteStride(nullptr), 0);
    EXPECT_EQ(qzInkStrokeGetStartTime(nullptr), 0);
    qzInkStrokeSetStartTime(nullptr, 5);
    // The failure value is 0 and not the default of a new stroke, which would be 75 for the time
    // rate and 1 for the maximum pressure.
    EXPECT_EQ(qzInkStrokeGetTimeRate(nullptr), 0);
    qzInkStrokeSetTimeRate(nullptr, 5);
    EXPECT_EQ(qzInkStrokeGetMaxPressure(nullptr), 0);
    qzInkStrokeSetMaxPressure(nullptr, 5);
    EXPECT_EQ(qzInkStrokeGetThickness(nullptr), 0.0);
    qzInkStrokeSetThickness(nullptr, 5);
    // Fully transparent black, unlike the opaque black of a new stroke.
    EXPECT_EQ(qzInkStrokeGetColor(nullptr), 0u);
    qzInkStrokeSetColor(nullptr, 1, 2, 3, 4);
    // A null stroke reports a scale of 0, not the neutral 1, so a caller who multiplies by it
    // collapses the result.
    EXPECT_EQ(qzInkStrokeGetScaleX(nullptr), 0.0);
    EXPECT_EQ(qzInkStrokeGetScaleY(nullptr), 0.0);
    EXPECT_EQ(qzInkStrokeGetScaleXY(nullptr), 0.0);
    EXPECT_EQ(qzInkStrokeGetScaleYX(nullptr), 0.0);
    qzInkStrokeSetScale(nullptr, 2, 2);
    qzInkStrokeSetScaleXY(nullptr, 2, 2);
    EXPECT_EQ(qzInkStrokeGetTranslationX(nullptr), 0.0);
    EXPECT_EQ(qzInkStrokeGetTranslationY(nullptr), 0.0);
    qzInkStrokeSetTranslation(nullptr, 2, 2);
    qzInkStrokeTranslate(nullptr, 2, 2);
    qzInkStrokeScale(nullptr, 2, 2);
    qzInkStrokeRotate(nullptr, 0, 0, 1);
    qzInkStrokeSimulatePressure(nullptr, 1);
    // The same box is used again and must still hold its start values.
    qzInkStrokeComputeBoundingBox(nullptr, 0, -1, &box);
    EXPECT_EQ(box.xMin, 1);
    qzInkStrokeWrite(nullptr, o.writer, 1);
    // Each drawing call is tried without a stroke and then without a renderer.
    qzInkStrokeRender(nullptr, 0, -1, o.renderer);
    qzInkStrokeRender(o.stroke, 0, -1, nullptr);
    qzInkStrokeRenderHighlighted(nullptr, 0, -1, o.renderer, 255, 0, 0, 0);
    qzInkStrokeRenderHighlighted(o.stroke, 0, -1, nullptr, 255, 0, 0, 0);
    qzInkStrokeRenderSelected(nullptr, 0, -1, o.renderer, 255, 0, 0, 0);
    qzInkStrokeRenderSelected(o.stroke, 0, -1, nullptr, 255, 0, 0, 0);
    // Resampling and rescaling also take two handles, and each is left out once.
    qzInkStrokeResample(nullptr, o.resampler);
    qzInkStrokeResample(o.stroke, nullptr);
    qzInkStrokeRescale(nullptr, o.resampler);
    qzInkStrokeRescale(o.stroke, nullptr);

    EXPECT_EQ(qzInkPageMakeCopy(nullptr), nullptr);
    qzInkPageAssign(nullptr, o.page);
    qzInkPageAssign(o.page, nullptr);
    EXPECT_EQ(qzInkPageGetInk(nullptr), nullptr);
    EXPECT_EQ(qzInkPageGetWidth(nullptr), 0.0);
    EXPECT_EQ(qzInkPageGetHeight(nullptr), 0.0);
    qzInkPageSetSize(nullptr, 1, 1);
    // Filled with 9 so that clearing the array, and not just filling it in, would be noticed.
    uint16_t address[4] = {9, 9, 9, 9};
    qzInkPageGetAddress(nullptr, address);
    EXPECT_EQ(address[0], 9);
    qzInkPageSetAddress(nullptr, address);
    qzInkPageRotate90(nullptr, 1);
    qzInkPageWrite(nullptr, o.writer, 1);
    // 0 is returned whichever of the two handles is missing.
    EXPECT_EQ(qzInkPageRender(nullptr, o.renderer, 1, 1, 0, nullptr, 0, 0, 0, 0), 0);
    EXPECT_EQ(qzInkPageRender(o.page, nullptr, 1, 1, 0, nullptr, 0, 0, 0, 0), 0);

    EXPECT_EQ(qzInkDocumentMakeCopy(nullptr), nullptr);
    qzInkDocumentAssign(nullptr, o.document);
    qzInkDocumentAssign(o.document, nullptr);
    EXPECT_EQ(qzInkDocumentGetPageCount(nullptr), 0);
    EXPECT_EQ(qzInkDocumentGetPage(nullptr, 0), nullptr);
    qzInkDocumentAddPage(nullptr, o.page);
    // Neither adding nor inserting a null page may create a page; the count of the real document
    // is checked below.
    qzInkDocumentAddPage(o.document, nullptr);
    qzInkDocumentInsertPage(nullptr, o.page, 0);
    qzInkDocumentInsertPage(o.document, nullptr, 0);
    qzInkDocumentRemovePage(nullptr, 0);
    qzInkDocumentWrite(nullptr, o.writer, 1);
    EXPECT_EQ(qzInkDocumentGetPageCount(o.document), 0);
    // Covers the ink, stroke, page and document writes above: not even a header may be written for
    // a null object.
    EXPECT_EQ(qzWriterGetBufferLength(o.writer), 0) << "nothing was written";

    // Reading into nothing is a failed read; reading from nothing does nothing.
    qzInkRead(o.ink, nullptr);
    qzInkStrokeRead(o.stroke, nullptr);
    qzInkPageRead(o.page, nullptr);
    qzInkDocumentRead(o.document, nullptr);
    // This has to come before the next read, which puts the same reader in error. Up to here the
    // reader has not been passed to any call.
    EXPECT_TRUE(qzReaderIsOk(o.reader));
    // A failed read shows only in the reader, as the function returns nothing, so a caller must
    // ask the reader afterwards.
    qzInkRead(nullptr, o.reader);
    EXPECT_FALSE(qzReaderIsOk(o.reader));
}

// Covers the byte reader and writer, the notes document and the file loader. Most calls have only
// one handle to leave out.
TEST(NullHandles, BytesNotesAndLoader)
{
    // These values could also be real data, so only qzReaderIsOk can tell a caller that nothing
    // was read.
    EXPECT_FALSE(qzReaderGetBool(nullptr));
    EXPECT_EQ(qzReaderGetByte(nullptr), 0);
    EXPECT_EQ(qzReaderGetUInt16(nullptr), 0);
    EXPECT_EQ(qzReaderGetUInt32(nullptr), 0u);
    EXPECT_EQ(qzReaderGetUInt64(nullptr), 0u);
    EXPECT_EQ(qzReaderGetFloat(nullptr), 0.0f);
    EXPECT_EQ(qzReaderGetDouble(nullptr), 0.0);
    EXPECT_FALSE(qzReaderIsOk(nullptr));
    // A null reader is neither ok nor at its end. A loop that waits only for the end would not
    // stop on it, so the ok state must be tested too.
    EXPECT_FALSE(qzReaderIsAtEnd(nullptr));
    qzReaderSetError(nullptr);

    qzWriterClear(nullptr);
    EXPECT_EQ(qzWriterGetBufferData(nullptr), nullptr);
    EXPECT_EQ(qzWriterGetBufferLength(nullptr), 0);
    // The put functions return nothing, so a value sent to a null writer is lost without notice.
    qzWriterPutBool(nullptr, true);
    qzWriterPutByte(nullptr, 1);
    qzWriterPutUInt16(nullptr, 1);
    qzWriterPutUInt32(nullptr, 1);
    qzWriterPutUInt64(nullptr, 1);
    qzWriterPutFloat(nullptr, 1);
    qzWriterPutDouble(nullptr, 1);

    QzNotesDocument* notes = qzCreateNotesDocument();
    QzWriter* writer = qzCreateWriter();
    const uint8_t data[] = {1, 2};
    // Starts at 5 so that the change to 0 is visible. Unlike the box and address outputs, this one
    // is written even when the handle is null.
    int length = 5;
    qzNotesDocumentSetChunk(nullptr, "A", 0, data, 2);
    EXPECT_EQ(qzNotesDocumentGetChunk(nullptr, "A", 0, &length), nullptr);
    EXPECT_EQ(length, 0);
    // Written once without a document and once without a writer; the real writer must stay empty.
    qzNotesDocumentWrite(nullptr, writer);
    qzNotesDocumentWrite(notes, nullptr);
    EXPECT_EQ(qzWriterGetBufferLength(writer), 0);
    qzNotesDocumentRead(notes, nullptr);
    // The two bytes are not meant as a valid notes record. The read has no target, and that must
    // be reported through the reader.
    QzReader* reader = qzCreateReader(data, 2);
    qzNotesDocumentRead(nullptr, reader);
    EXPECT_FALSE(qzReaderIsOk(reader));
    qzReaderDestroy(reader);
    qzWriterDestroy(writer);
    qzNotesDocumentDestroy(notes);

    QzInkDocument* document = qzCreateInkDocument();
    QzInkLoader* loader = qzCreateInkLoader();
    EXPECT_EQ(qzInkLoaderGetReaderCount(nullptr), 0);
    // A null reader entry is a possible result here, and the two calls that follow accept one, so
    // lookups can be chained.
    EXPECT_EQ(qzInkLoaderGetReader(nullptr, 0), nullptr);
    EXPECT_EQ(qzInkReaderGetExtension(nullptr), nullptr);
    EXPECT_EQ(qzInkReaderGetDescription(nullptr), nullptr);
    // The loader and the target document are left out in turn; 0 means that nothing was loaded.
    EXPECT_EQ(qzInkLoaderLoadFile(nullptr, L"/nonexistent.notes", document), 0);
    EXPECT_EQ(qzInkLoaderLoadFile(loader, L"/nonexistent.notes", nullptr), 0);
    qzInkLoaderDestroy(loader);
    qzInkDocumentDestroy(document);
}

// Renderer calls come first, in the order of target, view, pen, text and shapes, then the
// resampler.
TEST(NullHandles, RendererAndResampler)
{
    // One variable stands in for all four box outputs, so a write to any of them would change it.
    int x0 = 7;
    EXPECT_EQ(qzRendererGetPixelData(nullptr), nullptr);
    EXPECT_EQ(qzRendererGetWidth(nullptr), 0);
    EXPECT_EQ(qzRendererGetHeight(nullptr), 0);
    EXPECT_EQ(qzRendererGetStride(nullptr), 0);
    EXPECT_EQ(qzRendererGetPixelFormat(nullptr), 0);
    qzRendererGetBoundingBox(nullptr, &x0, &x0, &x0, &x0);
    EXPECT_EQ(x0, 7);
    // Two rows of 8 bytes make 16, enough for the 2 by 2 image described by the calls that receive
    // this buffer.
    uint8_t pixels[16] = {};
    qzRendererSetBuffer(nullptr, pixels, 8, 2, 2);
    qzRendererSetScale(nullptr, 2);
    // 0 is not a usable scale, so a caller must not divide by the result without checking the
    // handle.
    EXPECT_EQ(qzRendererGetScale(nullptr), 0.0);
    qzRendererSetTranslation(nullptr, 1, 1);
    EXPECT_EQ(qzRendererGetTranslationX(nullptr), 0.0);
    EXPECT_EQ(qzRendererGetTranslationY(nullptr), 0.0);
    qzRendererFitBox(nullptr, 0, 0, 1, 1, 0);
    // The two fit functions that return a value give 0 when there is no renderer to fit.
    EXPECT_EQ(qzRendererFitHeight(nullptr, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(qzRendererFitWidth(nullptr, 0, 0, 1, 1, 0), 0);
    qzRendererSetColor(nullptr, 255, 0, 0, 0);
    qzRendererSetThickness(nullptr, 1);
    qzRendererSetPressureFactor(nullptr, 1);
    qzRendererSetSmoothing(nullptr, 1);
    qzRendererEnableSoftAntialiasing(nullptr, 1);
    EXPECT_EQ(qzRendererShowGuideLines(nullptr, 1, 255, 0, 0, 0), 0);
    qzRendererEnableRtlText(nullptr, 1);
    qzRendererSetFontName(nullptr, L"Sans");
    qzRendererSetFontSize(nullptr, 3);
    EXPECT_EQ(qzRendererGetFontSize(nullptr), 0.0);
    qzRendererSetTextRenderer(nullptr, nullptr, nullptr);
    // With no renderer both text calls report 0.0 even though the text is not empty.
    EXPECT_EQ(qzRendererDrawText(nullptr, L"a", 0, 0, 0, 0, 0), 0.0);
    EXPECT_EQ(qzRendererDrawTextInBox(nullptr, L"a", 0, 0, 0, 0, 9, 9), 0.0);
    // Start values other than 0 distinguish outputs left alone from outputs set to zero.
    int glyphs = 3;
    double width = 5, height = 5;
    qzRendererMeasureText(nullptr, L"a", &glyphs, 0, 0, &width, &height);
    EXPECT_EQ(glyphs, 3);
    qzRendererClear(nullptr, 255, 0, 0, 0);
    qzRendererClearGradient(nullptr, 255, 0, 0, 0, 255, 1, 1, 1);
    qzRendererFillBox(nullptr, 0, 0, 1, 1);
    qzRendererDrawBox(nullptr, 0, 0, 1, 1);
    // The line and polygon calls are made in their normal order, from start to finish, so each
    // stage meets the null handle.
    qzRendererMoveTo(nullptr, 0, 0);
    qzRendererLineTo(nullptr, 1, 1);
    qzRendererLineEnd(nullptr);
    qzRendererPolygonMoveTo(nullptr, 0, 0);
    qzRendererPolygonLineTo(nullptr, 1, 1);
    qzRendererPolygonRender(nullptr);
    qzRendererDrawImage(nullptr, 0, 0, 1, 1, pixels, 4, 8, 2, 2);
    qzRendererBeginRestore(nullptr);
    qzRendererEndRestore(nullptr);

    qzInkResamplerSetResolution(nullptr, 100);
    qzInkResamplerSetPrecision(nullptr, 1);
    qzInkResamplerSetSmoothing(nullptr, 1);
    // A count of 0 comes with null coordinate pointers and zero strides, so a loop over the count
    // does not touch them.
    EXPECT_EQ(qzInkResamplerGetPointCount(nullptr), 0);
    EXPECT_EQ(qzInkResamplerGetX(nullptr), nullptr);
    EXPECT_EQ(qzInkResamplerGetXByteStride(nullptr), 0);
    EXPECT_EQ(qzInkResamplerGetY(nullptr), nullptr);
    EXPECT_EQ(qzInkResamplerGetYByteStride(nullptr), 0);
}

// Makes the calls of a whole editing session on a null canvas: set up, draw, style, select, use
// the clipboard and repaint.
TEST(NullHandles, Canvas)
{
    // A typed variable keeps the long list of calls readable; it stays null throughout.
    QzInkCanvas* c = nullptr;
    // The page and the renderer are real, so the canvas is the only handle missing when they are
    // passed in.
    QzInkPage* page = qzCreateInkPage(10, 10);
    QzRenderer* renderer = qzCreateRenderer(4);
    qzInkCanvasResize(c, 10, 10);
    qzInkCanvasSetRenderer(c, renderer);
    // Asked right after the setter, to show that the renderer was not kept anywhere.
    EXPECT_EQ(qzInkCanvasGetRenderer(c), nullptr);
    EXPECT_EQ(qzInkCanvasGetBuffer(c), nullptr);
    EXPECT_EQ(qzInkCanvasGetWidth(c), 0);
    EXPECT_EQ(qzInkCanvasGetHeight(c), 0);
    EXPECT_EQ(qzInkCanvasGetStride(c), 0);
    qzInkCanvasSetPage(c, page);
    EXPECT_EQ(qzInkCanvasGetPage(c), nullptr);
    qzInkCanvasSetPageImage(c, nullptr, 4, 0, 0, 0);
    qzInkCanvasSetBackgroundColor(c, 1, 2, 3, 4, 5, 6, 7, 8);
    qzInkCanvasSetTool(c, 1);
    // The tool was just set to 1, so 0 is the failure value and not a remembered setting.
    EXPECT_EQ(qzInkCanvasGetTool(c), 0);
    EXPECT_EQ(qzInkCanvasGetCursor(c), 0);
    // A full press, move and release, first by mouse and then by tablet. Strokes drawn this way
    // would show up in the page count at the end.
    qzInkCanvasHandleMouseDown(c, 1, 1);
    qzInkCanvasHandleMouseMove(c, 2, 2, 0, true);
    qzInkCanvasHandleMouseUp(c, 2, 2, false);
    qzInkCanvasHandleTabletDown(c, 1, 1, 0, 4);
    qzInkCanvasHandleTabletMove(c, 2, 2, 0, 4, true);
    qzInkCanvasHandleTabletUp(c, 2, 2, false, 4);
    qzInkCanvasSetPenColor(c, 1, 2, 3, 4);
    qzInkCanvasSetHighlighterColor(c, 1, 2, 3, 4);
    qzInkCanvasSetPenThickness(c, 1);
    qzInkCanvasSetHighlighterThickness(c, 1);
    qzInkCanvasSetEraserThickness(c, 1);
    // The setters above passed values other than 0, so zeros here show that nothing was stored.
    EXPECT_EQ(qzInkCanvasGetPenColor(c), 0u);
    EXPECT_EQ(qzInkCanvasGetHighlighterColor(c), 0u);
    EXPECT_EQ(qzInkCanvasGetPenThickness(c), 0.0);
    EXPECT_EQ(qzInkCanvasGetHighlighterThickness(c), 0.0);
    EXPECT_EQ(qzInkCanvasGetEraserThickness(c), 0.0);
    EXPECT_EQ(qzInkCanvasGetSelectedPenColor(c), 0u);
    EXPECT_EQ(qzInkCanvasGetSelectedPenThickness(c), 0.0);
    qzInkCanvasSetPressureSensitivity(c, 2);
    EXPECT_EQ(qzInkCanvasGetPressureSensitivity(c), 0.0);
    qzInkCanvasSetSelectionColor(c, 1, 2, 3, 4);
    qzInkCanvasSetHandlesColor(c, 1, 2, 3, 4);
    qzInkCanvasClearSelection(c);
    qzInkCanvasSelectAll(c);
    qzInkCanvasInvertSelection(c);
    qzInkCanvasSelectRange(c, 0, 1);
    // 0 means not empty, although there is no selection at all. A caller cannot conclude from it
    // that something is selected.
    EXPECT_EQ(qzInkCanvasIsSelectionEmpty(c), 0);
    // Shared by the four outputs of the selection box, so one comparison covers them all.
    double v = 3;
    EXPECT_EQ(qzInkCanvasGetSelectionBox(c, &v, &v, &v, &v), 0);
    EXPECT_EQ(v, 3);
    qzInkCanvasDelete(c);
    qzInkCanvasCopy(c);
    const uint8_t bytes[] = {0};
    // The clipboard bytes are real and one long, which leaves the canvas as the only missing part.
    qzInkCanvasPaste(c, bytes, 1);
    EXPECT_EQ(qzInkCanvasGetClipboardData(c), nullptr);
    EXPECT_EQ(qzInkCanvasGetClipboardLength(c), 0);
    EXPECT_EQ(qzInkCanvasIsModified(c), 0);
    int box[4] = {5, 5, 5, 5};
    // Starts as true so that resetting the flag to false would be seen; the box values serve the
    // same purpose.
    bool full = true;
    EXPECT_EQ(qzInkCanvasGetUpdateBox(c, &box[0], &box[1], &box[2], &box[3], &full, true), 0);
    // Uses the same outputs again, so the checks below cover both this call and the one before it.
    EXPECT_EQ(qzInkCanvasRenderPage(c, &box[0], &box[1], &box[2], &box[3], &full), 0);
    EXPECT_EQ(box[0], 5);
    EXPECT_TRUE(full);
    // The page was offered to the canvas before the gestures and the paste, and must have gained
    // no stroke from them.
    EXPECT_EQ(qzInkGetStrokeCount(page), 0);
    qzRendererDestroy(renderer);
    qzInkPageDestroy(page);
}
