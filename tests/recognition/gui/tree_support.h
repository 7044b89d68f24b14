// Trees of test kinds in a frame of their own, and results that say which
// items their tree gets.
#pragma once

#include "settings/config_store.h"
#include "recognition/recognition_result_2d.h"
#include "recognition/tree/recognition_tree_2d.h"
#include "toolkit_tests.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qztest {

// An item and the items under it, with the kind name of its image.
struct Node {
    Node(std::wstring text, std::vector<Node> children = {}, std::string kind = "ItemInfo")
        : text(std::move(text)), children(std::move(children)), kind(std::move(kind))
    {
    }

    std::wstring text;
    std::vector<Node> children;
    std::string kind;
};

class NodeResult : public quillane::RecognitionResult2D {
public:
    NodeResult(std::vector<quillane::StrokeList> ink, std::wstring name, std::wstring label, std::vector<Node> nodes)
        : RecognitionResult2D(std::move(ink), quillane::EngineObjectRef(), std::move(name), std::move(label), {}),
          nodes(std::move(nodes))
    {
    }
    std::vector<Node> nodes;
};

// A result of a kind that is not two-dimensional.
class PlainResult : public quillane::RecognitionResult {
public:
    PlainResult(std::wstring name, std::wstring label) : RecognitionResult({}, std::move(name), std::move(label)) {}
    bool containsPoint(const quillane::Point&) const override { return false; }
    bool isEmpty() const override { return false; }
};

inline void appendNodes(quillane::RecognitionTree& tree, const wxTreeItemId& parent, const std::vector<Node>& nodes)
{
    for (const Node& node : nodes)
        appendNodes(tree, tree.appendItem(parent, node.text, node.kind), node.children);
}

// The base tree with the label filter; its summary is the result's label.
class PlainTree : public quillane::RecognitionTree {
public:
    using RecognitionTree::RecognitionTree;

    const quillane::TreeFilter& treeFilter() const override { return filter_; }
    void fillTree(const quillane::RecognitionResult& result, const wxTreeItemId& item) override
    {
        ++filled;
        if (const auto* nodes = dynamic_cast<const NodeResult*>(&result))
            appendNodes(*this, item, nodes->nodes);
    }
    void drawResult(const quillane::RecognitionResult&, quillane::Painter&, bool, long) override {}
    std::wstring emptyResultLabel(const quillane::RecognitionResult& result) override { return result.label(); }
    void selectItemAtStroke(long, int) override {}

    int filled = 0;

private:
    quillane::TreeLabelFilter filter_;
};

// A two-dimensional kind whose nodes stand for the ink of their first
// "Input range:" child.
class Tree2D : public quillane::RecognitionTree2D {
public:
    using RecognitionTree2D::RecognitionTree2D;
    using RecognitionTree2D::resultImageFiles;

    void fillTree(const quillane::RecognitionResult& result, const wxTreeItemId& item) override
    {
        if (const auto* nodes = dynamic_cast<const NodeResult*>(&result))
            appendNodes(*this, item, nodes->nodes);
    }
    std::vector<quillane::InputRange> inkRangesOf(const wxTreeItemId& item) const override
    {
        if (isInputRangeItem(item))
            return parseInputRanges(item);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
            if (isInputRangeItem(child))
                return parseInputRanges(child);
        }
        return {};
    }
};

// A frame holding one tree, with the tree font set in an in-memory store.
template <class Tree>
class TreeWindow {
public:
    TreeWindow() : store_(std::make_unique<quillane::ConfigStore>(wxString()))
    {
        store_->Write("TreeFontSize", 11L);
        store_->Write("TreeFontName", wxString("DejaVu Sans"));
        quillane::setSettingsStore(store_.get());
        frame_ = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(400, 600));
        tree = new Tree(frame_, wxID_ANY);
        frame_->Show();
        processEvents();
    }
    ~TreeWindow()
    {
        frame_->Destroy();
        processEvents();
        quillane::setSettingsStore(nullptr);
    }
    TreeWindow(const TreeWindow&) = delete;
    TreeWindow& operator=(const TreeWindow&) = delete;

    quillane::ConfigStore& store() { return *store_; }

    Tree* tree;

private:
    std::unique_ptr<quillane::ConfigStore> store_;
    wxFrame* frame_;
};

// A test with its own tree window.
template <class Tree>
class TreeFixture : public ::testing::Test {
protected:
    TreeWindow<Tree> window;
    Tree& tree = *window.tree;
};

inline std::wstring text(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    return tree.GetItemText(item).ToStdWstring();
}

// The item at a path of child positions from the root.
inline wxTreeItemId itemAt(const wxTreeCtrl& tree, std::initializer_list<int> path)
{
    wxTreeItemId item = tree.GetRootItem();
    for (int position : path) {
        const wxTreeItemId parent = item;
        wxTreeItemIdValue cookie;
        item = tree.GetFirstChild(parent, cookie);
        for (int i = 0; i < position && item.IsOk(); ++i)
            item = tree.GetNextChild(parent, cookie);
    }
    return item;
}

// The texts of the item and those under it, depth first, each indented by
// two blanks per level below the item.
inline std::vector<std::wstring> itemTexts(const wxTreeCtrl& tree, const wxTreeItemId& item, int depth = 0)
{
    std::vector<std::wstring> out{std::wstring(2 * static_cast<std::size_t>(depth), L' ') + text(tree, item)};
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree.GetFirstChild(item, cookie); c.IsOk(); c = tree.GetNextChild(item, cookie)) {
        const std::vector<std::wstring> more = itemTexts(tree, c, depth + 1);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

} // namespace qztest
