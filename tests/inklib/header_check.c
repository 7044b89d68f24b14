/* qz.h must stay valid C, and its functions must link from C by their plain
 * names. */
#include "qz.h"

#include <stdio.h>

static int failures = 0;

/* Counts failures instead of stopping, so one run reports them all and main still reaches the
   destroy calls. */
static void check(int ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

int main(void)
{
    QzInkDocument* document = qzCreateInkDocument();
    QzInkPage* page = qzCreateInkPage(210.0, 297.0);
    QzInkStroke* stroke = qzCreateInkStroke();
    QzBoundingBox box;

    qzInkStrokeAddPoint(stroke, 4, 8, 0, 1);
    qzInkStrokeSetColor(stroke, 255, 1, 2, 3);
    qzInkAddStroke(qzInkPageGetInk(page), stroke);
    qzInkDocumentAddPage(document, page);
    /* Alpha takes the top byte, then red, green and blue: 255, 1, 2, 3 pack to 0xFF010203. */
    check(qzInkStrokeGetColor(stroke) == 0xFF010203u, "colour packing");
    check(qzInkGetStrokeCount(qzInkDocumentGetPage(document, 0)) == 1, "page holds the stroke");
    qzInkComputeBoundingBox(page, NULL, &box);
    check(box.xMin == 4.0 && box.yMax == 8.0, "bounding box");

    /* The caller destroys the stroke and the page itself even after adding them. */
    qzInkStrokeDestroy(stroke);
    qzInkPageDestroy(page);
    qzInkDocumentDestroy(document);
    qzInkDocumentDestroy(NULL);
    return failures == 0 ? 0 : 1;
}
