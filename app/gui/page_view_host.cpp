/*
 * Answers which result is selected by asking the host's tree, or -1 without a tree.
 */
#include "app/gui/page_view_host.h"

#include "recognition/tree/recognition_tree.h"

namespace quillane {

long PageViewHost::selectedResultIndex() const
{
    const RecognitionTree* tree = resultTree();
    return tree ? tree->selectedResultIndex() : -1;
}

} // namespace quillane
