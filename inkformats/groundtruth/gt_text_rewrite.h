// One pass over a text object that reads its code points in order and
// gathers the text that is to replace them, applied with a single replace
// of the text service: a pass costs the length of the text, however many
// code points it changes (a replace per change would move the rest of the
// text each time).
#pragma once

#include "gt_context.h"
#include "gt_label.h"

#include <cstddef>
#include <cstdint>

class GtTextRewrite {
public:
    GtTextRewrite(GtContext* context, GtObject* text);
    ~GtTextRewrite();
    GtTextRewrite(const GtTextRewrite&) = delete;
    GtTextRewrite& operator=(const GtTextRewrite&) = delete;

    // The next code point of the text as it stood, -1 at the end.
    int32_t read();
    // The code point after the last one read, -1 at the end.
    int32_t peek() const;

    // The new text, in order: what stays is put back as well.
    void put(int32_t codePoint);
    void put(const int32_t* codePoints, uint32_t count);
    // Takes back the last count code points put.
    void unput(uint32_t count);
    // Marks that the new text differs from the code points read.
    void markChanged() { changed_ = true; }

    // Makes the text object hold the new text for everything read before the
    // last code point, for which nothing may have been put yet. False when the
    // text service or memory failed; the text is then as it was.
    bool applyBeforeLast();
    // Makes the text object hold the new text for everything read.
    bool apply();

private:
    // Replaces the text from segment_ to end by the new text; with lastAgain
    // the last code point read, which follows end, is read again.
    bool applyUpTo(GtTextPosition end, bool lastAgain);

    GtContext* context_;
    const GtTextClassOperations* ops_;
    GtObject* text_;
    GtTextPosition segment_{}; // where the code points not yet applied begin
    GtTextPosition last_{};    // where the last code point read begins
    GtTextPosition cursor_{};  // after the last code point read
    int32_t* output_ = nullptr;
    size_t count_ = 0;
    size_t capacity_ = 0;
    bool changed_ = false;
    bool failed_ = false; // memory for the new text could not be had
};
