#include "app/core/paint_bands.h"

#include "document/parallel_tasks.h"
#include "document/usable_cores.h"

#include <algorithm>

namespace quillane {

namespace {

// A stroke drawn in two bands costs twice its outline: bands are kept high
// against the height of a line of handwriting.
constexpr int kLowestBand = 48;
constexpr unsigned kBandsPerThread = 2;

} // namespace

PaintSplit paintSplit(int rows)
{
    const unsigned cores = usableCores();
    const unsigned mostBands = static_cast<unsigned>(std::max(1, rows / kLowestBand));
    PaintSplit split;
    split.threads = std::min(cores, mostBands);
    split.bands = std::min(split.threads * kBandsPerThread, mostBands);
    if (split.threads == 1)
        split.bands = 1;
    return split;
}

std::vector<RowSpan> splitRows(int rows, unsigned count)
{
    std::vector<RowSpan> bands;
    if (rows <= 0 || count == 0)
        return bands;
    const int n = static_cast<int>(std::min<unsigned>(count, static_cast<unsigned>(rows)));
    bands.reserve(static_cast<std::size_t>(n));
    const int height = rows / n;
    const int taller = rows % n;
    int first = 0;
    for (int i = 0; i < n; ++i) {
        const int last = first + height + (i < taller ? 1 : 0);
        bands.push_back({first, last});
        first = last;
    }
    return bands;
}

std::vector<std::vector<std::size_t>> binByRows(const std::vector<RowSpan>& bands, const std::vector<RowSpan>& items)
{
    std::vector<std::vector<std::size_t>> bins(bands.size());
    if (bands.empty())
        return bins;
    const auto bandOf = [&](int row) {
        // The first band whose last row lies beyond the row.
        const auto it = std::upper_bound(bands.begin(), bands.end(), row,
                                         [](int r, const RowSpan& band) { return r < band.last; });
        return static_cast<std::size_t>(it - bands.begin());
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RowSpan& item = items[i];
        if (item.last <= item.first || item.last <= bands.front().first || item.first >= bands.back().last)
            continue;
        const std::size_t end = std::min(bandOf(item.last - 1) + 1, bands.size());
        for (std::size_t b = bandOf(item.first); b < end; ++b)
            bins[b].push_back(i);
    }
    return bins;
}

void paintBands(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& paintBand)
{
    runTasks(count, threads, paintBand);
}

} // namespace quillane
