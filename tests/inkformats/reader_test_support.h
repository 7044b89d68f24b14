// Running a format reader in a test: a handler that writes down every event as
// a short word, so that a whole event sequence compares as one line of text,
// and loading through the C API.
#pragma once

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "inkformats/document_handler.h"
#include "inkformats/document_reader.h"
#include "inklib/ink_model.h"
#include "inklib/qz.h"
#include "loader_test_support.h"

namespace qztest {

class EventLog : public qz::DocumentHandler {
public:
    void startPage() override { log("startPage"); }
    void setPageSize(double w, double h) override { log("size", w, h); }
    void setPageAddressString(const std::string& a) override { events.push_back("address " + a); }
    void setPageAddress(int a, int b, int c, int d) override { log("address", a, b, c, d); }
    void startInk() override { log("startInk"); }
    void startStroke() override { log("startStroke"); }
    void setStartTime(int64_t t) override { log("time", static_cast<double>(t)); }
    void setResolution(double r) override { log("resolution", r); }
    void setTimeRate(int r) override { log("rate", r); }
    void setMaxPressure(int m) override { log("maxPressure", m); }
    void setColor(int a, int r, int g, int b) override { log("color", a, r, g, b); }
    void setPenWidth(double w) override { log("width", w); }
    void setScale(double x, double y) override { log("scale", x, y); }
    void setShear(double x, double y) override { log("shear", x, y); }
    void setTranslation(double x, double y) override { log("translation", x, y); }
    void addPoint(int x, int y, int t, int p) override
    {
        // Most readers send t 0 and p 1: those points are written as x,y only.
        char buffer[64];
        if (t == 0 && p == 1)
            std::snprintf(buffer, sizeof buffer, "%d,%d", x, y);
        else
            std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d", x, y, t, p);
        events.emplace_back(buffer);
    }
    void endStroke() override { log("endStroke"); }
    void endInk() override { log("endInk"); }
    void endPage() override { log("endPage"); }

    // The events joined by single blanks.
    std::string text() const
    {
        std::string joined;
        for (const std::string& event : events) {
            if (!joined.empty())
                joined += ' ';
            joined += event;
        }
        return joined;
    }

    std::vector<std::string> events;

private:
    template <class... Numbers>
    void log(const char* word, Numbers... numbers)
    {
        std::string event = word;
        ((event += ' ' + number(static_cast<double>(numbers))), ...);
        events.push_back(event);
    }
    static std::string number(double v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.10g", v);
        return buffer;
    }
};

struct ReadResult {
    bool accepted = false;
    std::string events;
};

// Runs the reader over the bytes as the loader would hand them over.
inline ReadResult readWith(qz::DocumentReader& reader, const std::string& bytes)
{
    std::istringstream input(bytes, std::ios::in | std::ios::binary);
    EventLog log;
    ReadResult result;
    result.accepted = reader.read(log, L"test", input);
    result.events = log.text();
    return result;
}

// Writes the bytes to a file of that name and loads it with qzLoadInkDocument.
inline std::unique_ptr<qz::InkDocument> loadDocument(const TempFolder& folder, const std::string& fileName,
                                                     const std::string& bytes, int red = 0, int green = 0,
                                                     int blue = 0)
{
    const std::wstring path = folder.write(fileName, bytes);
    return std::unique_ptr<qz::InkDocument>(
        static_cast<qz::InkDocument*>(qzLoadInkDocument(path.c_str(), red, green, blue)));
}

} // namespace qztest
