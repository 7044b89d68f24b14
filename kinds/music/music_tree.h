// The result tree of the kind "Music": under each result the engine's score
// as nodes of its parts and music elements, each element with its ink as an
// "Input range:" item and its attributes as short MusicXML-like texts, and
// the corrections the engine found. The tree draws the field's staff lines
// with the result and reads the ink of a selected node back from the texts.
#pragma once

#include "recognition/tree/recognition_tree_2d.h"

#include <string>
#include <vector>

namespace quillane {

class MusicRecognitionTree : public RecognitionTree2D {
public:
    // Registers the 22 images of the music nodes.
    MusicRecognitionTree(wxWindow* parent, wxWindowID id);

    // Music results only; others get nothing.
    void fillTree(const RecognitionResult& result, const wxTreeItemId& item) override;
    // "  <Music recognition result>" for a music result with MusicXML text,
    // "  <No recognition result>" otherwise.
    std::wstring emptyResultLabel(const RecognitionResult& result) override;
    // The staff lines of a music result across the stroke list's box.
    void drawExtra(Painter& painter, const StrokeList& strokes, const RecognitionResult2D& result) override;
    std::vector<InputRange> inkRangesOf(const wxTreeItemId& item) const override;

    bool isScoreNode(const wxTreeItemId& item) const;
    bool isPartNode(const wxTreeItemId& item) const;
    // The nodes of music elements (not "Score", "Part" or "Pitch").
    bool isElementNode(const wxTreeItemId& item) const;

    // The image files of the results filled so far, in order.
    const std::vector<std::wstring>& imageFiles() { return resultImageFiles(); }
};

struct Staff;

// The lines of each staff, in a solid grey pen of width 1, from the left to
// the right of the strokes' box; the pen's colour before is restored.
void drawStaffLines(Painter& painter, const StrokeList& strokes, const std::vector<Staff>& staffs);

} // namespace quillane
