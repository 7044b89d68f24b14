// Script lines that carry a stroke beside a text of their own, which need not
// agree with it: readers that take the carried points show it by what they
// get.
#pragma once

#include "document/script.h"

#include <memory>
#include <string>
#include <utility>

namespace quillane::testing {

class FixedCarriedStroke final : public CarriedStroke {
public:
    FixedCarriedStroke(std::int32_t number, Stroke points, std::wstring text, int* writes)
        : CarriedStroke(number, std::move(points)), text_(std::move(text)), writes_(writes)
    {
    }

private:
    std::wstring writeText() const override
    {
        if (writes_ != nullptr)
            ++*writes_;
        return text_;
    }

    std::wstring text_;
    int* writes_;
};

// An "AddStroke2" line carrying the number and points, whose text is the
// given one; writes, when given, counts how often the text is written.
inline ScriptLine carryingLine(std::int32_t number, Stroke points, std::wstring text, int* writes = nullptr)
{
    return ScriptLine(std::make_shared<const FixedCarriedStroke>(number, std::move(points), std::move(text), writes));
}

} // namespace quillane::testing
