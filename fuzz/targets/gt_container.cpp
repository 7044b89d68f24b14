// The tagged ink container of the ground-truth library, over memory: opened
// with and without an index, every item read and stepped over, then moved
// back, sought and rewound and read again. The work of its label processing
// and array growth must stay within a multiple of the input's size.
#include "fuzz/fuzz_targets.h"
#include "fuzz/gt_work_context.h"

#include "inkformats/groundtruth/gt_container.h"

namespace qzfuzz {

namespace {

void walk(GtContext* context, const uint8_t* data, size_t size, bool index)
{
    GtContainer c;
    if (gtContainerOpenMemory(context, &c, data, size, index)) {
        while (gtContainerHasItem(&c)) {
            gtContainerReadItem(context, &c);
            if (!gtContainerNext(context, &c))
                break;
        }
        if (gtContainerPrevious(context, &c))
            gtContainerReadItem(context, &c);
        if (gtContainerSeek(context, &c, 0))
            gtContainerReadItem(context, &c);
        if (gtContainerRewind(context, &c) && gtContainerNext(context, &c))
            gtContainerReadItem(context, &c);
    }
    gtContainerCloseMemory(context, &c);
}

} // namespace

int gtContainer(const uint8_t* data, size_t size)
{
    GtWorkContext context;
    for (bool index : {false, true})
        walk(context, data, size, index);
    require(context.withinBound(size), "reading a container cost more than its size allows");
    return 0;
}

} // namespace qzfuzz
