/*
 * Checks how a document session starts and how opening a file changes it. One test reads a new
 * session; the other loads a small file from a temporary folder, then tries two paths that cannot
 * be opened and compares the session with its state before them.
 */
#include "app/core/document_session.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace quillane;

TEST(DocumentSession, StartsWithOneEmptyUnnamedPage)
{
    const DocumentSession session;
    EXPECT_EQ(session.document().pageCount(), 1u);
    EXPECT_EQ(session.name(), L"unnamed");
    EXPECT_EQ(session.path(), L"");
    EXPECT_FALSE(session.modified());
    EXPECT_EQ(session.currentPageIndex(), 0u);
}

TEST(DocumentSession, OpenReplacesTheDocumentOnlyWhenTheFileReads)
{
    const qztest::TempFolder folder;
    const std::wstring good = folder.write("two.qnf", "StartPage\nAddStroke\n1 2\n3 4\n"
                                                      "StartPage\n");
    DocumentSession session;
    session.setModified(true);
    ASSERT_TRUE(session.open(good));
    EXPECT_EQ(session.document().pageCount(), 2u);
    EXPECT_EQ(session.currentPage().strokes.size(), 1u);
    EXPECT_EQ(session.name(), good);
    EXPECT_EQ(session.path(), good);
    EXPECT_FALSE(session.modified());
    EXPECT_TRUE(session.setCurrentPageIndex(1));
    EXPECT_FALSE(session.setCurrentPageIndex(2));
    EXPECT_EQ(session.currentPageIndex(), 1u);

    // The successful open lowered the flag, so it is raised again here: only then can a failed
    // open be seen to leave it alone.
    session.setModified(true);
    for (const std::wstring& bad : {folder.write("x.unknownext", "data"), folder.path().wstring() + L"/none.qnf"}) {
        EXPECT_FALSE(session.open(bad));
        EXPECT_EQ(session.document().pageCount(), 2u);
        EXPECT_EQ(session.path(), good);
        EXPECT_TRUE(session.modified());
        EXPECT_EQ(session.currentPageIndex(), 1u);
    }
}
