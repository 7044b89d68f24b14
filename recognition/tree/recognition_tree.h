// The tree of a page's recognition results in the "Recognition" tab: one
// top-level item per result, under it the kind's breakdown. Every kind's tree
// derives from it, and the main window reaches the kinds' trees only through
// its virtual operations.
#pragma once

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

class Painter;
class RecognitionResult;
class RecognitionTree;

// Which items the tree's search looks at, and under which text. Filters are
// static objects and never deleted through this interface.
class TreeFilter {
public:
    virtual bool accepts(const RecognitionTree& tree, const wxTreeItemId& item) const = 0;
    virtual std::wstring itemText(const RecognitionTree& tree, const wxTreeItemId& item) const = 0;

protected:
    ~TreeFilter() = default;
};

// Label items ("Label: ..."), searched under the text between their first two
// double quotes.
class TreeLabelFilter : public TreeFilter {
public:
    bool accepts(const RecognitionTree& tree, const wxTreeItemId& item) const override;
    std::wstring itemText(const RecognitionTree& tree, const wxTreeItemId& item) const override;
};

class RecognitionTree : public wxTreeCtrl {
public:
    // Images 0 to 5: "Root", "Candidates", "Candidate", "Segment", "Segments",
    // "ItemInfo". The tree holds no item until clear() is called.
    RecognitionTree(wxWindow* parent, wxWindowID id);
    ~RecognitionTree() override;

    virtual const TreeFilter& treeFilter() const = 0;
    // Adds the kind's children of one result under the result's item.
    virtual void fillTree(const RecognitionResult& result, const wxTreeItemId& item) = 0;
    virtual void drawResult(const RecognitionResult& result, Painter& painter, bool highlighted,
                            long resultIndex) = 0;
    // The one-line summary after the result's name in its top-level item.
    virtual std::wstring emptyResultLabel(const RecognitionResult& result) = 0;
    // Empties the tree, sets its font from the settings "TreeFontSize" and
    // "TreeFontName", and adds the hidden root.
    virtual void clear();
    // Selects the item of a stroke of a result (the stroke counted within
    // the result's ink, the result by its position), or clears the selection.
    virtual void selectItemAtStroke(long resultIndex, int stroke) = 0;
    // The same with the stroke's input unit, for the trees whose ranges name
    // it; the others look at the stroke alone.
    virtual void selectItemAtInk(long resultIndex, int /*unit*/, int stroke)
    {
        selectItemAtStroke(resultIndex, stroke);
    }

    // The image of a kind name; -1 for a name without image.
    int imageIndex(const std::string& kindName) const;
    // Registers an image under a kind name and returns its index.
    int addKindImage(const std::string& kindName, const wxBitmap& image);

    // Each appends a child at the end of the parent, with the image of a kind
    // name as its normal and selected image.
    wxTreeItemId appendItem(const wxTreeItemId& parent, const std::wstring& text, const std::string& kindName);
    wxTreeItemId appendResultItem(const wxTreeItemId& parent, const std::wstring& text);
    wxTreeItemId appendCandidateItem(const wxTreeItemId& parent, const std::wstring& text);
    wxTreeItemId appendSegmentItem(const wxTreeItemId& parent, const std::wstring& text);
    wxTreeItemId appendInfo(const wxTreeItemId& parent, const std::wstring& text);
    wxTreeItemId appendLabelInfo(const wxTreeItemId& parent, const std::wstring& label);
    wxTreeItemId appendCandidatesNode(const wxTreeItemId& parent);
    wxTreeItemId appendSegmentsNode(const wxTreeItemId& parent);
    wxTreeItemId appendNormalizedScore(const wxTreeItemId& parent, double score);
    wxTreeItemId appendSelectedCandidateIndex(const wxTreeItemId& parent, int index);

    // The item's text; empty for no item.
    std::wstring itemText(const wxTreeItemId& item) const;

    bool isLabelItem(const wxTreeItemId& item) const;
    bool isCandidatesNode(const wxTreeItemId& item) const;
    bool isCandidateItem(const wxTreeItemId& item) const;
    bool isSegmentsNode(const wxTreeItemId& item) const;
    // Whether an ancestor of the item (not the item itself) is the top-level
    // item at that position.
    bool isInsideResultItem(const wxTreeItemId& item, long resultIndex) const;
    bool isResultItemSelected(long resultIndex) const;
    // The selected item as the user sees it: none while the toolkit keeps
    // the hidden root (which it selects on its own) or an item it no longer
    // shows selected current.
    wxTreeItemId shownSelection() const;

    // Siblings before the item under its parent; the number of children when
    // the item is not found there.
    std::size_t childIndex(const wxTreeItemId& item) const;
    // The position of the selection's top-level item among the results; -1
    // without a selection.
    long selectedResultIndex() const;
    // The top-level item of the result at the position; not ok for none.
    wxTreeItemId resultItem(long resultIndex) const;

    // The item itself or its nearest ancestor below the root whose text
    // matches.
    wxTreeItemId findAncestorItem(const wxTreeItemId& item, const std::wstring& text, bool wholeText,
                                  bool matchCase) const;
    // The first child of the item whose whole text is the text; not ok for
    // none.
    wxTreeItemId childWithText(const wxTreeItemId& item, std::wstring_view text) const;
    // The nearest sibling after (forward) or before the item whose text
    // contains the text, with regard to case.
    wxTreeItemId findSiblingItem(const wxTreeItemId& item, const std::wstring& text, bool forward) const;
    // In depth-first order from the root's first child, the items the filter
    // accepts whose filter text matches.
    std::vector<wxTreeItemId> collectMatches(const std::wstring& text, bool matchCase, bool wholeText) const;
    // What a clicked stroke found: every item made visible and the first
    // selected, the tree focused when it is shown; without any, no
    // selection. True when one was selected.
    bool showAndSelectFirst(const std::vector<wxTreeItemId>& items);

    // Selects the first match of a new search, or the next of the current
    // one; false when there is none (or no more).
    bool findCandidate(const std::wstring& text, bool matchCase, bool wholeText, bool newSearch);

    // Children made on first need. The item shows its expander at once; the
    // maker adds its children when the item is first expanded or walked
    // through. Give it only items that will have children, and let it hold
    // what it reads (results may go while the tree still lists them).
    using ChildMaker = std::function<void(RecognitionTree& tree, const wxTreeItemId& item)>;
    void deferChildren(const wxTreeItemId& item, ChildMaker maker);
    // Makes the item's waiting children now; the one way in for every walk
    // of the tree: expanding, the child accessors below (and so the
    // toolkit's own walks, the searches, the selection by stroke, the keys).
    void ensureChildren(const wxTreeItemId& item) const;
    // Makes every waiting item under the item, at any depth.
    void ensureSubtree(const wxTreeItemId& item) const;

    // The toolkit's child accessors, answering as if every item were made.
    wxTreeItemId GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const override;
    wxTreeItemId GetLastChild(const wxTreeItemId& item) const override;
    size_t GetChildrenCount(const wxTreeItemId& item, bool recursively = true) const override;
    unsigned int GetCount() const override;

protected:
    // Calls fn(item) for the children of an item in order; none for no item.
    template <class Fn>
    void forEachChild(const wxTreeItemId& parent, Fn fn) const
    {
        if (!parent.IsOk())
            return;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie))
            fn(child);
    }

private:
    // The item's ancestor just below the root (the item itself when it is
    // top level); not ok for no item and for the root.
    wxTreeItemId topLevelItem(const wxTreeItemId& item) const;
    void focusIfShown();

    wxImageList images_;
    std::map<std::string, int> kindImages_;
    std::vector<wxTreeItemId> matches_;
    std::size_t currentMatch_ = 0;
    bool lastMatchCase_ = false;
    bool lastWholeText_ = false;
    // The font clear last set, and the settings it was made of.
    wxFont font_;
    int fontSize_ = 0;
    std::wstring fontFace_;
};

// The first item, depth-first from the start item (the item, its subtree,
// then its later siblings and theirs), whose own text matches; not ok when
// none does.
wxTreeItemId findTreeItem(const wxTreeCtrl& tree, const wxTreeItemId& start, const std::wstring& text,
                          bool wholeText, bool matchCase);

// What the main window does with each result a run delivers: appends its
// top-level item ("[name]" or "[Field n]", four blanks and the tree's summary)
// and lets the tree fill it in.
wxTreeItemId addResultItem(RecognitionTree& tree, const RecognitionResult& result);

} // namespace quillane
