// Builds a Document from document events. After the command
// "StartSegmentation" the commands and strokes of each page are recorded as
// that page's segmentation script as well.
#pragma once

#include "document/document.h"
#include "document/document_receiver.h"
#include "document/float_geometry.h"
#include "document/script.h"

#include <vector>

namespace quillane {

// Accepts every event in every order; events before the first startPage go
// to an implicit first page.
class DocumentBuilder : public DocumentReceiver {
public:
    void startPage(const PageAddress& address) override;
    void startPage() override;
    void setPageBox(float x, float y, float width, float height) override;
    void startStroke() override;
    void addPoint(float x, float y) override;
    void endStroke() override;
    void addCommand(const std::wstring& line) override;
    void addPoints(const Point* points, std::size_t count) override;

    // Closes the last page and returns the document (at least one page) for
    // the caller to swap into its own.
    Document& finish();

private:
    Page& currentPage();
    void endPendingStroke();
    void handOverSegmentation(Page& page);

    Document document_;
    Stroke points_;
    bool segmenting_ = false;
    Script segmentation_;
};

} // namespace quillane
