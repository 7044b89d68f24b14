/*
 * Walks a text object with a cursor while the new code points gather in a separate array, then
 * swaps that array in for the stretch since the last apply. Reading moves only the positions and
 * putting fills only the array; the text object itself changes in applyUpTo alone. That happens
 * only after markChanged: without the mark, applying drops the gathered code points and just
 * starts a new segment.
 */
#include "gt_text_rewrite.h"

GtTextRewrite::GtTextRewrite(GtContext* context, GtObject* text)
    : context_(context), ops_(gtTextClass(context)), text_(text)
{
    if (ops_ && text_)
        ops_->begin(context_, text_, &cursor_);
    segment_ = last_ = cursor_;
}

GtTextRewrite::~GtTextRewrite()
{
    if (output_)
        context_->memory->release(context_, output_);
}

int32_t GtTextRewrite::read()
{
    if (!ops_ || !text_)
        return -1;
    last_ = cursor_;
    return ops_->next(context_, text_, &cursor_);
}

int32_t GtTextRewrite::peek() const
{
    if (!ops_ || !text_)
        return -1;
    GtTextPosition at = cursor_;
    return ops_->next(context_, text_, &at);
}

void GtTextRewrite::put(int32_t codePoint)
{
    if (failed_)
        return;
    if (count_ == capacity_) {
        // Capacities run 64, 96, 144 and so on, which keeps the copying proportional to the text.
        const size_t capacity = capacity_ < 64 ? 64 : capacity_ + capacity_ / 2;
        void* grown = context_->memory->reallocate(context_, output_, sizeof(int32_t), capacity);
        if (!grown) {
            // The failure sticks: later puts do nothing, and applying a marked change returns
            // false before the text is touched.
            failed_ = true;
            return;
        }
        output_ = static_cast<int32_t*>(grown);
        capacity_ = capacity;
    }
    output_[count_++] = codePoint;
}

void GtTextRewrite::put(const int32_t* codePoints, uint32_t count)
{
    for (uint32_t k = 0; k < count; ++k)
        put(codePoints[k]);
}

void GtTextRewrite::unput(uint32_t count)
{
    count_ = count < count_ ? count_ - count : 0;
}

bool GtTextRewrite::applyUpTo(GtTextPosition end, bool lastAgain)
{
    if (changed_) {
        if (failed_ || count_ > UINT32_MAX)
            return false;
        GtTextPosition begin = segment_;
        if (!ops_->replace(context_, text_, &begin, &end, output_, static_cast<uint32_t>(count_)))
            return false;
        // end now stands after the new text.
        last_ = cursor_ = end;
        // Steps over the last code point again in the changed text, so the cursor is after it
        // while the new segment starts before it.
        if (lastAgain)
            ops_->next(context_, text_, &cursor_);
    }
    segment_ = lastAgain ? last_ : cursor_;
    count_ = 0;
    changed_ = false;
    return true;
}

bool GtTextRewrite::applyBeforeLast()
{
    return applyUpTo(last_, true);
}

bool GtTextRewrite::apply()
{
    return applyUpTo(cursor_, false);
}
