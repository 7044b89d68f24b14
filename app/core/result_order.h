// Which of a page's results the Recognition tab draws, and in which order.
#pragma once

#include <cstddef>
#include <vector>

namespace quillane {

class RecognitionContext;
class RecognitionResult;

// The results before the selected one, then the selected one, so that it
// comes out on top; every result when none is selected. The tree may still
// list the results of a page that is gone, so a selection beyond the page's
// results counts as none.
std::vector<std::size_t> resultDrawOrder(std::size_t count, long selected);

// The results the result tree lists: those of the last run, in delivery
// order. A page change does not refill the tree, so its items count only on
// the page that holds those very results (a result keeps its address while
// its page's results move through swaps and undo).
class ListedResults {
public:
    void clear() { results_.clear(); }
    void add(const RecognitionResult* result) { results_.push_back(result); }
    std::size_t count() const { return results_.size(); }
    // Whether the context holds the listed results at their positions.
    bool listedOn(const RecognitionContext& results) const;
    // The index when the tree lists the context's results and the index is
    // one of them; -1 otherwise.
    long indexOn(const RecognitionContext& results, long index) const;

private:
    std::vector<const RecognitionResult*> results_;
};

} // namespace quillane
