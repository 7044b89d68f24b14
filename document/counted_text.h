// The text form shared by strokes and stroke lists: a count, then each item
// after a line feed. Reading never trusts the count for memory: items are
// collected as they are read, and the target changes only when all were read.
#pragma once

#include "document/number_text.h"

#include <istream>

namespace quillane {

template <class CharT, class Traits, class Container, class ReadItem>
void readCounted(std::basic_istream<CharT, Traits>& in, Container& target, ReadItem readItem)
{
    ClassicNumberScope scope(in);
    int count = 0;
    if (!(in >> count))
        return;
    if (count < 0) {
        in.setstate(std::ios_base::failbit);
        return;
    }
    Container items;
    for (int k = 0; k < count; ++k) {
        typename Container::value_type item{};
        readItem(in, item);
        if (in.fail())
            return;
        items.push_back(std::move(item));
    }
    target.swap(items);
}

} // namespace quillane
