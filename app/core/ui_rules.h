// When the main window's menu items and tools are enabled and checked: plain
// predicates over a snapshot of the window's state, so that the rules are
// tested without a display. An item and the tool of its id follow one rule.
#pragma once

#include "app/core/time_line.h"

#include <cstddef>
#include <optional>

namespace quillane {

struct FrameState {
    // The document and its list.
    bool modified = false;
    bool hasPath = false;
    int fileIndex = 0;
    int fileCount = 0;
    bool openedThroughListFile = false;
    std::size_t currentPage = 0;
    std::size_t pageCount = 1;
    // The current page.
    int strokeCount = 0;
    int activeBoxLines = 0;
    int resultCount = 0;
    // Undo, selection and clipboard.
    bool canUndo = false;
    bool canRedo = false;
    bool selectionBoxSet = false;
    bool activeBoxSelected = false;
    bool guideBoxSelected = false;
    bool activeBoxCopied = false;
    bool clipboardHasText = false;
    // The window.
    FrameTab tab = FrameTab::InkEdition;
    int tool = 6;
    bool zoomFit = false;
    bool toolBarShown = true;
    bool sliderShown = true;
    bool statusBarShown = true;
    bool resultTreeShown = false;
    bool resultTreeHasRoot = false;
    bool resultTreeHasSelection = false;
    bool resultDetailsShown = false;
    int timeLinePosition = 0;
    int timeLineLength = 0;
};

struct ItemState {
    bool enabled = true;
    // Set for check items (and the tools, which are kept exclusive by this
    // rule rather than by radio groups).
    std::optional<bool> checked;

    bool operator==(const ItemState&) const = default;
};

// The rule of the command id; none for ids that have no rule (their items
// are left as they are).
std::optional<ItemState> itemState(int id, const FrameState& state);
// Whether the command may run now: its rule enables it, or it has none.
bool itemEnabled(int id, const FrameState& state);

} // namespace quillane
