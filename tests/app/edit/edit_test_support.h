// A main window without a display for the edit tests: it holds a document,
// the current page and tab, the time line and a page view's edited boxes, and
// counts the window updates the edits ask for.
#pragma once

#include "app/edit/edit_target.h"
#include "recognition/recognition_context.h"
#include "app/edit/frame_editor.h"
#include "app/edit/layout_edit_state.h"
#include "document/document.h"

#include <wx/cmdproc.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace qztest {

inline int layoutItemCount(const quillane::Page& page)
{
    int count = 0;
    for (const quillane::ScriptLine& line : page.script)
        count += line.isCommand(L"addactivebox");
    return count;
}

class FakeEditTarget : public quillane::EditTarget {
public:
    explicit FakeEditTarget(int pages = 1) : document_(pages) { syncTimeLine(); }

    quillane::Document& document() override { return document_; }
    std::size_t currentPageIndex() const override { return current_; }
    quillane::Page& currentPage() override { return document_.page(current_); }
    void setCurrentPage(std::size_t index) override
    {
        if (index == current_ || index >= document_.pageCount())
            return;
        current_ = index;
        syncTimeLine();
    }
    quillane::FrameTab selectedTab() const override { return tab_; }
    void selectTab(quillane::FrameTab tab) override
    {
        if (tab == tab_)
            return;
        tab_ = tab;
        ++tabChanges;
        syncTimeLine();
    }
    quillane::TimeLine& timeLine() override { return timeLine_; }
    int timeLineLength() const override
    {
        const quillane::Page& page = document_.page(current_);
        switch (tab_) {
        case quillane::FrameTab::Layout: return layoutItemCount(page);
        case quillane::FrameTab::InkEdition: return static_cast<int>(page.strokes.size());
        case quillane::FrameTab::Recognition: return static_cast<int>(recognitionOf(page).resultCount());
        }
        return 0;
    }
    int syncTimeLine() override { return timeLine_.sync(tab_, timeLineLength()); }
    int timeLinePosition() const override { return timeLine_.position(tab_); }
    void setTimeLinePosition(int position) override { timeLine_.setPosition(position, timeLineLength()); }
    quillane::LayoutEditState& layoutEdit() override { return layout; }
    void reapplyTool() override { ++toolResets; }
    void setModified(bool value) override { modified = value; }
    void updateTitle() override { ++titleUpdates; }
    void refreshView() override { ++viewRefreshes; }
    void showStatus(const std::wstring& text) override { status = text; }

    // Test helpers.
    quillane::Page& page(std::size_t index = 0) { return document_.page(index); }
    void addStroke(std::initializer_list<quillane::Point> points, std::size_t pageIndex = 0)
    {
        page(pageIndex).strokes.append(quillane::Stroke(points));
    }
    void setScript(const std::wstring& text, std::size_t pageIndex = 0)
    {
        page(pageIndex).script = quillane::Script::parse(text);
    }
    std::wstring script(std::size_t pageIndex = 0) { return page(pageIndex).script.toText(); }
    // Puts the window on a tab with its time line synchronised, as the user
    // would find it.
    void show(quillane::FrameTab tab, std::size_t pageIndex = 0)
    {
        tab_ = tab;
        current_ = pageIndex;
        syncTimeLine();
    }

    quillane::LayoutEditState layout;
    bool modified = false;
    int titleUpdates = 0;
    int viewRefreshes = 0;
    int toolResets = 0;
    int tabChanges = 0;
    std::wstring status;

private:
    quillane::Document document_;
    std::size_t current_ = 0;
    quillane::FrameTab tab_ = quillane::FrameTab::InkEdition;
    quillane::TimeLine timeLine_;
};

// A fake window with its command processor and editor.
struct EditFixture {
    explicit EditFixture(int pages = 1) : target(pages), editor(target, processor) {}

    FakeEditTarget target;
    wxCommandProcessor processor{-1};
    quillane::FrameEditor editor;
};

// The state of a whole document that an exact undo must restore: every
// page's strokes, script text and name, in order.
struct DocumentState {
    std::vector<quillane::StrokeList> strokes;
    std::vector<std::wstring> scripts;
    std::vector<std::string> names;

    bool operator==(const DocumentState&) const = default;
};

inline DocumentState stateOf(const quillane::Document& document)
{
    DocumentState state;
    for (std::size_t i = 0; i < document.pageCount(); ++i) {
        state.strokes.push_back(document.page(i).strokes);
        state.scripts.push_back(document.page(i).script.toText());
        state.names.push_back(document.page(i).name);
    }
    return state;
}

} // namespace qztest
