// Turns reader events into an InkDocument. Whatever no event resets carries
// over: stroke attributes from stroke to stroke and page to page, page size and
// address from page to page.
#pragma once

#include "document_handler.h"
#include "ink_model.h"

namespace qz {

class DocumentBuilder : public DocumentHandler {
public:
    // The colour of every stroke whose reader sends no colour (low 8 bits kept).
    DocumentBuilder(int red, int green, int blue);

    void startPage() override;
    void setPageSize(double width, double height) override;
    void setPageAddressString(const std::string& address) override;
    void setPageAddress(int a, int b, int c, int d) override;
    void startInk() override;
    void startStroke() override;
    void setStartTime(int64_t milliseconds) override;
    void setResolution(double pointsPerInch) override;
    void setTimeRate(int pointsPerSecond) override;
    void setMaxPressure(int maxPressure) override;
    void setColor(int alpha, int red, int green, int blue) override;
    void setPenWidth(double millimetres) override;
    void setScale(double scaleX, double scaleY) override;
    void setShear(double scaleXY, double scaleYX) override;
    void setTranslation(double x, double y) override;
    void addPoint(int x, int y, int t, int p) override;
    void endStroke() override;
    void endInk() override;
    void endPage() override;

    InkDocument document;
    InkPage currentPage;
    InkStroke currentStroke;

private:
    bool pageEnded_ = false; // until a page, ink or stroke starts or a stroke is added
};

} // namespace qz
