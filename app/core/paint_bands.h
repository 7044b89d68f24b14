// Painting a surface on every core: the surface is cut into horizontal bands,
// what is drawn is binned by the rows it reaches, and the bands are painted
// by the shared worker threads (document/parallel_tasks.h). The paint returns
// when every band is done, so callers see one ordinary call.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace quillane {

// Rows first to last - 1.
struct RowSpan {
    int first = 0;
    int last = 0;

    bool operator==(const RowSpan&) const = default;
};

// How a paint is split: threads at work and bands they take one by one.
// More bands than threads, so that a thread whose bands hold little ink takes
// more of them.
struct PaintSplit {
    unsigned threads = 1;
    unsigned bands = 1;
};

// The split for a surface of that many rows on this machine's cores: two
// bands per thread, none lower than 48 rows.
PaintSplit paintSplit(int rows);

// The rows [0, rows) in `count` bands of equal height (the last ones a row
// lower when it does not divide); fewer when there are fewer rows.
std::vector<RowSpan> splitRows(int rows, unsigned count);

// Rows [0, rows) in bands for `threads` threads taking them one by one, cut
// by the work of the items drawn (each item's work counted at its first row
// within the surface): the first bands hold most of the work and the last
// ones little, so that the threads end close together. Bands are at least
// `lowest` rows high but the last; equal bands where there is no work.
std::vector<RowSpan> splitByWork(int rows, const std::vector<RowSpan>& items, const std::vector<std::size_t>& work,
                                 unsigned threads, int lowest);

// For each band, the indices of the items whose rows (inclusive first,
// exclusive last) meet it, in the items' order.
std::vector<std::vector<std::size_t>> binByRows(const std::vector<RowSpan>& bands, const std::vector<RowSpan>& items);

// Calls paintBand(i) once for every i below `count`, on up to `threads`
// threads (the calling one among them), and returns when all calls are done.
// The first exception a call throws is thrown again here.
void paintBands(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& paintBand);

} // namespace quillane
