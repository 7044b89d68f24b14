// Fonts as the outline text path sees them, on FreeType: a font engine (one
// per renderer, made on the first text operation) opens faces from files, and
// a face answers in the units of a font made 36 units tall (its ascent plus
// descent), the size every text operation scales from.
//
// Outlines are unhinted and come in those units with y upwards from the
// baseline; advances and the text metrics are whole units, rounded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// Cell height, in font units, of every font the text path asks for.
inline constexpr double kFontCellHeight = 36.0;

// The text metrics the outline text path uses, in whole font units.
struct FontMetrics {
    int height = 0;            // ascent + descent
    int ascent = 0;            // above the baseline
    int descent = 0;           // below the baseline, positive
    int internalLeading = 0;   // height less the em square
    int externalLeading = 0;   // extra space the font asks for between lines
    int underscorePosition = 0; // centre of the underline, negative below the baseline
    int underscoreSize = 0;    // thickness of the underline
};

struct OutlinePoint {
    double x = 0.0;
    double y = 0.0;
};

// One glyph's contours: each starts with a Move; Quadratic takes a control
// and an end point, Cubic two controls and an end point. A contour is closed
// by the next Move or by the end of the outline.
struct GlyphOutline {
    enum class Op : uint8_t { Move, Line, Quadratic, Cubic };
    std::vector<Op> ops;
    std::vector<OutlinePoint> points; // in op order, 1, 1, 2 or 3 per op

    void clear()
    {
        ops.clear();
        points.clear();
    }
    bool empty() const { return ops.empty(); }
};

class FontEngine;

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& file() const { return file_; }
    int index() const { return index_; }
    std::string familyName() const;
    std::string styleName() const;
    bool isBold() const;

    // Fonts the search passes over: fixed pitch, symbol encodings (or no
    // Unicode map at all), and hand-written (script) designs.
    bool isFixedPitch() const;
    bool isSymbol() const;
    bool isScript() const;

    const FontMetrics& metrics() const { return metrics_; }
    // Font units of the 36-unit font per design unit.
    double unitScale() const { return unitScale_; }

    // 0 when the face has no glyph for the character (its missing glyph).
    uint32_t glyphIndex(char32_t c) const;
    // Characters of the text the face has a glyph for, repeats counted.
    int countCovered(std::wstring_view text) const;
    // Horizontal advance of the glyph, rounded to whole units (0 on failure).
    int advance(uint32_t glyph) const;
    // The glyph's outline; false, with the outline empty, when the glyph has
    // none (white space, a bitmap-only or broken glyph).
    bool outline(uint32_t glyph, GlyphOutline& out) const;

private:
    friend class FontEngine;
    struct Handle;
    FontFace(std::unique_ptr<Handle> handle, std::string file, int index);
    void computeMetrics();

    std::unique_ptr<Handle> handle_;
    std::string file_;
    int index_ = 0;
    FontMetrics metrics_;
    double unitScale_ = 0.0;
};

// One FreeType instance. Faces it opens must not outlive it.
class FontEngine {
public:
    FontEngine();
    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    // False when FreeType could not start; nothing opens then.
    bool ok() const;
    // The face at index of a font file; null when it cannot be opened or is
    // not a scalable outline font.
    std::unique_ptr<FontFace> open(const std::string& file, int index) const;

private:
    struct Library;
    std::unique_ptr<Library> library_;
};

} // namespace qz
