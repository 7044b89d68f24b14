/*
 * Keeps recognition results as top-level items under a hidden root and finds items again by text
 * or position. addResultItem appends a result's item and hands it to the derived tree's fillTree,
 * where children can be appended at once or left to a maker through deferChildren. A waiting maker
 * runs once, in ensureChildren, when its item is expanded or a child accessor reaches it, so walks
 * and searches still see whole branches. clear has to run before items are appended, because it
 * adds the root; it also forgets the search matches, whose items it deletes.
 */
#include "recognition/tree/recognition_tree.h"

#include "settings/settings.h"
#include "recognition/quillane_extension.h"
#include "recognition/recognizer.h"
#include "recognition/tree/tree_pictures.h"
#include "recognition/tree_texts.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/log.h>

#include <exception>
#include <utility>

namespace quillane {

namespace {

constexpr int kImageSize = 16;

// Calls visit(item) in depth-first order from the start item over its
// subtree and its later siblings' subtrees, until visit answers true. A loop
// rather than recursion: the kinds' parse trees can be deep.
template <class Visit>
wxTreeItemId walkFrom(const wxTreeCtrl& tree, const wxTreeItemId& start, Visit visit)
{
    if (!start.IsOk())
        return {};
    // The start item's later siblings share this parent, so climbing back to it ends the walk.
    // When the start is the root, both this and the root's parent are not ok, which compares equal
    // and ends the walk too.
    const wxTreeItemId stop = tree.GetItemParent(start);
    wxTreeItemId item = start;
    while (item.IsOk()) {
        if (visit(item))
            return item;
        wxTreeItemIdValue cookie;
        // The accessor is virtual: on a RecognitionTree it makes the item's waiting children
        // first, so the walk goes through deferred branches as well.
        const wxTreeItemId child = tree.GetFirstChild(item, cookie);
        if (child.IsOk()) {
            item = child;
            continue;
        }
        // No child to go down to, so take the next sibling of the item or of its nearest ancestor
        // that has one. With A holding B and C, and D after A, a walk from A visits A, B, C, D:
        // from C it climbs to A without visiting it again, steps to D, and ends there because D's
        // parent is the stop.
        while (item.IsOk()) {
            const wxTreeItemId next = tree.GetNextSibling(item);
            if (next.IsOk()) {
                item = next;
                break;
            }
            const wxTreeItemId parent = tree.GetItemParent(item);
            item = parent == stop ? wxTreeItemId() : parent;
        }
    }
    return {};
}

// The maker of an item's children while they wait to be made; the toolkit
// drops it with its item.
class WaitingChildren : public wxTreeItemData {
public:
    explicit WaitingChildren(RecognitionTree::ChildMaker maker) : maker(std::move(maker)) {}
    RecognitionTree::ChildMaker maker;
};

std::wstring textOf(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    return item.IsOk() ? tree.GetItemText(item).ToStdWstring() : std::wstring();
}

} // namespace

bool TreeLabelFilter::accepts(const RecognitionTree& tree, const wxTreeItemId& item) const
{
    return tree.isLabelItem(item);
}

// An item that is no label gives an empty text rather than its own.
std::wstring TreeLabelFilter::itemText(const RecognitionTree& tree, const wxTreeItemId& item) const
{
    return tree.isLabelItem(item) ? quotedLabel(tree.itemText(item)) : std::wstring();
}

RecognitionTree::RecognitionTree(wxWindow* parent, wxWindowID id)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxBORDER_NONE | wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT | wxTR_HAS_BUTTONS,
                 wxDefaultValidator, "RecognitionResult"),
      images_(kImageSize, kImageSize, true, 7)
{
    using namespace pictures;
    addKindImage("Root", wxBitmap(resultRootPicture));
    addKindImage("Candidates", wxBitmap(candidatesPicture));
    addKindImage("Candidate", wxBitmap(candidatePicture));
    addKindImage("Segment", wxBitmap(segmentPicture));
    addKindImage("Segments", wxBitmap(segmentsPicture));
    addKindImage("ItemInfo", wxBitmap(itemInfoPicture));
    // SetImageList leaves the list with its owner, here the member images_, which is destroyed
    // before the base control; the destructor therefore detaches it.
    SetImageList(&images_);
    // Emptying the tree sends an event for every item deleted, which no
    // window wants: each ends here instead of climbing every parent.
    Bind(wxEVT_TREE_DELETE_ITEM, [](wxTreeEvent&) {});
    Bind(wxEVT_TREE_ITEM_EXPANDING, [this](wxTreeEvent& event) {
        // Has to come before the question below: deferChildren marked the item as having children
        // on trust, and only running the maker settles whether that holds.
        ensureChildren(event.GetItem());
        // An item that turned out to have no children stays as closed as
        // one that never had any.
        if (!ItemHasChildren(event.GetItem()))
            event.Veto();
        else
            event.Skip();
    });
}

RecognitionTree::~RecognitionTree()
{
    // The control must not reach the list while it goes.
    SetImageList(nullptr);
}

void RecognitionTree::clear()
{
    // Adding the hidden root places it at once, on a device context of its
    // own: a root that is still the selection is kept, its children deleted,
    // which leaves the tree as a new root would. A root losing a selected
    // child would be selected again at the next idle time, with events.
    const wxTreeItemId root = GetRootItem();
    // With no selection, or with a result or one of its descendants selected, the root is deleted
    // too and added again further down.
    const bool keepRoot = root.IsOk() && GetSelection() == root;
    if (keepRoot)
        DeleteChildren(root);
    else
        DeleteAllItems();
    // The toolkit refuses a font of no points: such a setting keeps the
    // normal size.
    int size = getTreeFontSize();
    if (size < 1)
        size = wxNORMAL_FONT->GetPointSize();
    const std::wstring face = recognitionTreeFontName();
    // Comparing fonts costs the toolkit as much as emptying a tree of a
    // thousand items, and it compares them on every change: the font is
    // made again only when its settings or the tree's font changed.
    if (size != fontSize_ || face != fontFace_ || !GetFont().IsSameAs(font_)) {
        font_ = wxFont(size, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, face,
                       wxFONTENCODING_DEFAULT);
        SetFont(font_);
        // The size kept is the one used, not the raw setting. With a setting of 0 and a normal
        // font of 9 points, 9 is stored and the next clear compares 9 with 9, so the font is not
        // made again.
        fontSize_ = size;
        fontFace_ = face;
    }
    if (!keepRoot)
        AddRoot(std::wstring(kRootItemText));
    // The ids refer to items just deleted. With the list empty, findCandidate collects afresh even
    // when its caller asks for the next match.
    matches_.clear();
    currentMatch_ = 0;
}

wxTreeItemId RecognitionTree::childWithText(const wxTreeItemId& item, std::wstring_view text) const
{
    wxTreeItemId found;
    forEachChild(item, [&](const wxTreeItemId& child) {
        // forEachChild cannot be stopped early, so the first hit is protected from later children
        // with the same text.
        if (!found.IsOk() && itemText(child) == text)
            found = child;
    });
    return found;
}

// A hidden tree (the details not shown) never has a window of its own yet:
// the keys it took would be lost, and the toolkit warns of each.
void RecognitionTree::focusIfShown()
{
    if (IsShownOnScreen())
        SetFocus();
}

bool RecognitionTree::showAndSelectFirst(const std::vector<wxTreeItemId>& items)
{
    // Making an item visible expands its ancestors, so all the found items end up in view among
    // their branches though only the first is selected.
    for (const wxTreeItemId& item : items)
        EnsureVisible(item);
    if (items.empty()) {
        Unselect();
        return false;
    }
    focusIfShown();
    SelectItem(items.front());
    return true;
}

int RecognitionTree::imageIndex(const std::string& kindName) const
{
    const auto found = kindImages_.find(kindName);
    return found == kindImages_.end() ? -1 : found->second;
}

int RecognitionTree::addKindImage(const std::string& kindName, const wxBitmap& image)
{
    const int index = images_.Add(image);
    // Registering a name again redirects later appends to the new image; items already appended
    // keep the index they were given.
    kindImages_[kindName] = index;
    return index;
}

wxTreeItemId RecognitionTree::appendItem(const wxTreeItemId& parent, const std::wstring& text,
                                         const std::string& kindName)
{
    const int image = imageIndex(kindName);
    return AppendItem(parent, text, image, image);
}

wxTreeItemId RecognitionTree::appendResultItem(const wxTreeItemId& parent, const std::wstring& text)
{
    return appendItem(parent, text, "Root");
}

wxTreeItemId RecognitionTree::appendCandidateItem(const wxTreeItemId& parent, const std::wstring& text)
{
    return appendItem(parent, text, "Candidate");
}

wxTreeItemId RecognitionTree::appendSegmentItem(const wxTreeItemId& parent, const std::wstring& text)
{
    return appendItem(parent, text, "Segment");
}

wxTreeItemId RecognitionTree::appendInfo(const wxTreeItemId& parent, const std::wstring& text)
{
    return appendItem(parent, text, "ItemInfo");
}

wxTreeItemId RecognitionTree::appendLabelInfo(const wxTreeItemId& parent, const std::wstring& label)
{
    return appendInfo(parent, labelInfoText(label));
}

wxTreeItemId RecognitionTree::appendCandidatesNode(const wxTreeItemId& parent)
{
    return appendItem(parent, std::wstring(kCandidatesText), "Candidates");
}

wxTreeItemId RecognitionTree::appendSegmentsNode(const wxTreeItemId& parent)
{
    return appendItem(parent, std::wstring(kSegmentsText), "Segments");
}

wxTreeItemId RecognitionTree::appendNormalizedScore(const wxTreeItemId& parent, double score)
{
    return appendInfo(parent, normalizedScoreText(score));
}

wxTreeItemId RecognitionTree::appendSelectedCandidateIndex(const wxTreeItemId& parent, int index)
{
    return appendInfo(parent, selectedCandidateIndexText(index));
}

std::wstring RecognitionTree::itemText(const wxTreeItemId& item) const
{
    return textOf(*this, item);
}

bool RecognitionTree::isLabelItem(const wxTreeItemId& item) const
{
    return item.IsOk() && isLabelText(itemText(item));
}

bool RecognitionTree::isCandidatesNode(const wxTreeItemId& item) const
{
    return item.IsOk() && item != GetRootItem() && itemText(item) == kCandidatesText;
}

// Decided by the parent's text alone: any child of a candidates node counts, whatever its own text
// or image. A result item never does, since its parent is the root.
bool RecognitionTree::isCandidateItem(const wxTreeItemId& item) const
{
    if (!item.IsOk() || item == GetRootItem())
        return false;
    const wxTreeItemId parent = GetItemParent(item);
    return parent.IsOk() && parent != GetRootItem() && itemText(parent) == kCandidatesText;
}

bool RecognitionTree::isSegmentsNode(const wxTreeItemId& item) const
{
    return item.IsOk() && item != GetRootItem() && itemText(item) == kSegmentsText;
}

wxTreeItemId RecognitionTree::topLevelItem(const wxTreeItemId& item) const
{
    const wxTreeItemId root = GetRootItem();
    if (!item.IsOk() || item == root)
        return {};
    wxTreeItemId top = item;
    // Climbs until the next parent would be the root. For root, result, "Candidates" node,
    // candidate, a start at the candidate moves top to the node, then to the result, and stops
    // there.
    for (wxTreeItemId parent = GetItemParent(top); parent.IsOk() && parent != root; parent = GetItemParent(top))
        top = parent;
    return top;
}

// A negative position, or one past the last result, equals no counted position and gives an item
// that is not ok.
wxTreeItemId RecognitionTree::resultItem(long resultIndex) const
{
    wxTreeItemId found;
    long position = 0;
    forEachChild(GetRootItem(), [&](const wxTreeItemId& item) {
        if (position++ == resultIndex)
            found = item;
    });
    return found;
}

bool RecognitionTree::isInsideResultItem(const wxTreeItemId& item, long resultIndex) const
{
    const wxTreeItemId top = topLevelItem(item);
    // The comparison with the item excludes the result item itself, whose top-level item is
    // itself.
    return top.IsOk() && top != item && static_cast<long>(childIndex(top)) == resultIndex;
}

bool RecognitionTree::isResultItemSelected(long resultIndex) const
{
    const wxTreeItemId selected = GetSelection();
    // A selected descendant of the result does not count: only a top-level item is its own
    // top-level item.
    return selected.IsOk() && topLevelItem(selected) == selected
        && static_cast<long>(childIndex(selected)) == resultIndex;
}

std::size_t RecognitionTree::childIndex(const wxTreeItemId& item) const
{
    wxTreeItemId parent = item.IsOk() ? GetItemParent(item) : wxTreeItemId();
    // The root and an item that is not ok have no parent, so the results are searched instead.
    // Neither is among them, and the answer is the number of results.
    if (!parent.IsOk())
        parent = GetRootItem();
    if (!parent.IsOk())
        return 0;
    std::size_t index = 0;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie)) {
        if (child == item)
            return index;
        ++index;
    }
    return index;
}

wxTreeItemId RecognitionTree::shownSelection() const
{
    const wxTreeItemId selection = GetSelection();
    if (!selection.IsOk() || selection == GetRootItem() || !IsSelected(selection))
        return {};
    return selection;
}

long RecognitionTree::selectedResultIndex() const
{
    // By position: two results may show the same text.
    const wxTreeItemId top = topLevelItem(GetSelection());
    return top.IsOk() ? static_cast<long>(childIndex(top)) : -1;
}

wxTreeItemId RecognitionTree::findAncestorItem(const wxTreeItemId& item, const std::wstring& text, bool wholeText,
                                               bool matchCase) const
{
    const wxTreeItemId root = GetRootItem();
    for (wxTreeItemId at = item; at.IsOk() && at != root; at = GetItemParent(at)) {
        if (treeTextMatches(itemText(at), text, wholeText, matchCase))
            return at;
    }
    return {};
}

wxTreeItemId RecognitionTree::findSiblingItem(const wxTreeItemId& item, const std::wstring& text, bool forward) const
{
    if (!item.IsOk() || item == GetRootItem())
        return {};
    for (wxTreeItemId at = forward ? GetNextSibling(item) : GetPrevSibling(item); at.IsOk();
         at = forward ? GetNextSibling(at) : GetPrevSibling(at)) {
        // An empty text is contained in every text, so it finds the adjacent sibling.
        if (itemText(at).find(text) != std::wstring::npos)
            return at;
    }
    return {};
}

std::vector<wxTreeItemId> RecognitionTree::collectMatches(const std::wstring& text, bool matchCase,
                                                          bool wholeText) const
{
    std::vector<wxTreeItemId> found;
    const wxTreeItemId root = GetRootItem();
    if (!root.IsOk())
        return found;
    wxTreeItemIdValue cookie;
    const TreeFilter& filter = treeFilter();
    // Starting at the first child leaves the root out. The visitor never answers true, so the walk
    // covers the whole tree and makes all waiting children on its way, which can make the first
    // search of a large tree the slow one.
    walkFrom(*this, GetFirstChild(root, cookie), [&](const wxTreeItemId& item) {
        if (filter.accepts(*this, item) && treeTextMatches(filter.itemText(*this, item), text, wholeText, matchCase))
            found.push_back(item);
        return false;
    });
    return found;
}

bool RecognitionTree::findCandidate(const std::wstring& text, bool matchCase, bool wholeText, bool newSearch)
{
    // The text is not compared with that of the last search: a caller that changes it must pass
    // newSearch. Running past the end also starts over. With two matches, successive calls select
    // the first, select the second, return false, then collect again and select the first.
    if (newSearch || currentMatch_ >= matches_.size() || matchCase != lastMatchCase_ || wholeText != lastWholeText_) {
        matches_ = collectMatches(text, matchCase, wholeText);
        currentMatch_ = 0;
    } else {
        ++currentMatch_;
    }
    lastMatchCase_ = matchCase;
    lastWholeText_ = wholeText;
    // Done before the check, so a search that finds nothing more leaves no old selection that
    // could pass for a match.
    Unselect();
    if (currentMatch_ >= matches_.size())
        return false;
    const wxTreeItemId match = matches_[currentMatch_];
    SelectItem(match);
    EnsureVisible(match);
    focusIfShown();
    return true;
}

void RecognitionTree::deferChildren(const wxTreeItemId& item, ChildMaker maker)
{
    if (!item.IsOk())
        return;
    // Setting new data does not free the old. An item has one data slot, so deferring replaces an
    // earlier maker or any other data it carried.
    delete GetItemData(item);
    SetItemData(item, new WaitingChildren(std::move(maker)));
    SetItemHasChildren(item, true);
}

void RecognitionTree::ensureChildren(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return;
    // Data of another class is not a maker and stays untouched, so calling this for items that
    // wait for nothing is harmless.
    auto* waiting = dynamic_cast<WaitingChildren*>(wxTreeCtrl::GetItemData(item));
    if (waiting == nullptr)
        return;
    // Taken off first: the maker may walk its item, and must run only once.
    auto* self = const_cast<RecognitionTree*>(this);
    // Moved into a local because the object holding it is deleted before the maker runs.
    const ChildMaker maker = std::move(waiting->maker);
    self->SetItemData(item, nullptr);
    delete waiting;
    try {
        maker(*self, item);
    } catch (const std::exception& error) {
        // Reached from the toolkit's events and const walks: what was made
        // stays, the rest is reported.
        wxLogWarning("Result tree: %s", error.what());
    }
    // The base class counts here, as the override would come back into this function. A maker that
    // added nothing, or threw before its first child, thus loses the item its expander.
    if (wxTreeCtrl::GetChildrenCount(item, false) == 0)
        self->SetItemHasChildren(item, false);
}

void RecognitionTree::ensureSubtree(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return;
    // The accessors make what they reach.
    std::vector<wxTreeItemId> pending{item};
    while (!pending.empty()) {
        const wxTreeItemId at = pending.back();
        pending.pop_back();
        wxTreeItemIdValue cookie;
        // GetFirstChild makes the children of this item, and each child's own follow when it is
        // taken off the list. The list replaces recursion, so depth is not limited by the call
        // stack.
        for (wxTreeItemId child = GetFirstChild(at, cookie); child.IsOk(); child = GetNextChild(at, cookie))
            pending.push_back(child);
    }
}

wxTreeItemId RecognitionTree::GetFirstChild(const wxTreeItemId& item, wxTreeItemIdValue& cookie) const
{
    ensureChildren(item);
    return wxTreeCtrl::GetFirstChild(item, cookie);
}

wxTreeItemId RecognitionTree::GetLastChild(const wxTreeItemId& item) const
{
    ensureChildren(item);
    return wxTreeCtrl::GetLastChild(item);
}

size_t RecognitionTree::GetChildrenCount(const wxTreeItemId& item, bool recursively) const
{
    // The recursive count, which is the default, runs all makers below the item; pass false where
    // only direct children matter.
    if (recursively)
        ensureSubtree(item);
    else
        ensureChildren(item);
    return wxTreeCtrl::GetChildrenCount(item, recursively);
}

unsigned int RecognitionTree::GetCount() const
{
    // A plain count makes the whole tree, so it can be costly while many children still wait.
    ensureSubtree(GetRootItem());
    return wxTreeCtrl::GetCount();
}

wxTreeItemId findTreeItem(const wxTreeCtrl& tree, const wxTreeItemId& start, const std::wstring& text,
                          bool wholeText, bool matchCase)
{
    // Matches the items' own texts, not a filter's, and stops at the first hit, so branches after
    // it stay unmade.
    return walkFrom(tree, start, [&](const wxTreeItemId& item) {
        return treeTextMatches(textOf(tree, item), text, wholeText, matchCase);
    });
}

wxTreeItemId addResultItem(RecognitionTree& tree, const RecognitionResult& result)
{
    if (!tree.GetRootItem().IsOk())
        tree.clear();
    const wxTreeItemId root = tree.GetRootItem();
    // The count is taken before the item is appended and so equals its position: the third result
    // passes 2. Counting without recursion keeps the earlier results' waiting children unmade.
    const std::wstring text =
        resultItemText(result.name(), tree.GetChildrenCount(root, false), tree.emptyResultLabel(result));
    const wxTreeItemId item = tree.appendResultItem(root, text);
    // The item has to be in the tree already, since the kind's tree appends its children or leaves
    // its maker there.
    tree.fillTree(result, item);
    return item;
}

} // namespace quillane
