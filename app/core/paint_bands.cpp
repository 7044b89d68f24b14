/*
 * Cuts a surface into bands of rows, assigns the drawn items to the bands they touch and runs the
 * painting of the bands on several threads. The bands from splitRows and splitByWork start at row
 * 0 and follow each other without gaps, and binByRows relies on that rising order for its binary
 * search. An item's index goes into every band it meets, so painting a band needs no other bin.
 */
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
    // At least 1, so a surface lower than 48 rows still gets a band. With 8 cores, 480 rows allow
    // 10 bands: 8 threads share 10 bands, not 16.
    const unsigned mostBands = static_cast<unsigned>(std::max(1, rows / kLowestBand));
    PaintSplit split;
    split.threads = std::min(cores, mostBands);
    split.bands = std::min(split.threads * kBandsPerThread, mostBands);
    // A single thread gains nothing from a cut and would draw strokes that cross it twice.
    if (split.threads == 1)
        split.bands = 1;
    return split;
}

std::vector<RowSpan> splitRows(int rows, unsigned count)
{
    std::vector<RowSpan> bands;
    if (rows <= 0 || count == 0)
        return bands;
    // Held to the row count so that no band is empty.
    const int n = static_cast<int>(std::min<unsigned>(count, static_cast<unsigned>(rows)));
    bands.reserve(static_cast<std::size_t>(n));
    const int height = rows / n;
    // The first bands take the spare rows: 10 rows in 4 bands give heights of 3, 3, 2 and 2.
    const int taller = rows % n;
    int first = 0;
    for (int i = 0; i < n; ++i) {
        const int last = first + height + (i < taller ? 1 : 0);
        bands.push_back({first, last});
        first = last;
    }
    return bands;
}

std::vector<RowSpan> splitByWork(int rows, const std::vector<RowSpan>& items, const std::vector<std::size_t>& work,
                                 unsigned threads, int lowest)
{
    if (rows <= 0)
        return {};
    const unsigned n = std::max(threads, 1u);
    std::vector<double> rowWork(static_cast<std::size_t>(rows), 0.0);
    double total = 0;
    for (std::size_t i = 0; i < items.size() && i < work.size(); ++i) {
        if (items[i].last <= items[i].first || items[i].last <= 0 || items[i].first >= rows)
            continue;
        // An item that starts above the surface is counted at row 0, so its work is not lost.
        rowWork[static_cast<std::size_t>(std::max(items[i].first, 0))] += static_cast<double>(work[i]);
        total += static_cast<double>(work[i]);
    }
    if (total <= 0)
        return splitRows(rows, n * kBandsPerThread);
    // A tier of bands per thread with three fifths of the work, one with a
    // quarter, one with the rest.
    std::vector<double> ends;
    double end = 0;
    // The ends are running totals of work: 2 threads and a total of 100 give 30, 60, 72.5, 85,
    // 92.5 and 100.
    for (const double tier : {0.6, 0.25, 0.15}) {
        for (unsigned i = 0; i < n; ++i)
            ends.push_back(end += tier / n * total);
    }
    std::vector<RowSpan> bands;
    int first = 0;
    double done = 0;
    // Stops one band short of the ends, so the remaining rows form the last band whatever the
    // rounding of the sums.
    for (int row = 0; row < rows && bands.size() + 1 < ends.size(); ++row) {
        done += rowWork[static_cast<std::size_t>(row)];
        // A row makes at most one cut. When one heavy row passes several ends, the next bands
        // close as soon as they are `lowest` rows high.
        if (row + 1 - first >= lowest && done >= ends[bands.size()]) {
            bands.push_back({first, row + 1});
            first = row + 1;
        }
    }
    if (first < rows)
        bands.push_back({first, rows});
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
        // The last row reached is last - 1, so an item ending on a band's edge stays out of the
        // next band. Rows 40 to 60 over bands 0-50 and 50-100 go into both. The cap is for items
        // reaching below the last band, where bandOf returns bands.size().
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
