#include "app/core/document_session.h"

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
    EXPECT_EQ(session.fileList().reader, nullptr);
}

TEST(DocumentSession, AReplacingDocumentHasAPageAndShowsItsFirst)
{
    DocumentSession session;
    Document three(3);
    session.replaceDocument(three);
    EXPECT_TRUE(session.setCurrentPageIndex(2));
    EXPECT_FALSE(session.setCurrentPageIndex(3));
    EXPECT_EQ(session.currentPageIndex(), 2u);
    Document none;
    session.replaceDocument(none);
    EXPECT_EQ(session.document().pageCount(), 1u);
    EXPECT_EQ(session.currentPageIndex(), 0u);
    EXPECT_EQ(none.pageCount(), 3u);
    // Lists of "dbd" files are read.
    EXPECT_TRUE(session.listReaders().canOpen(L"x.DBD"));
    EXPECT_FALSE(session.listReaders().canOpen(L"/folder."));
}
