// A handler that writes every event as one line of text, so that tests can
// compare the exact sequence a reader sends.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "inkformats/document_handler.h"
#include "inkformats/document_reader.h"

namespace qztest {

class EventLog : public qz::DocumentHandler {
public:
    std::vector<std::string> events;

    void startPage() override { add("startPage"); }
    void setPageSize(double w, double h) override { add("setPageSize", w, h); }
    void setPageAddressString(const std::string& a) override { add("setPageAddressString", a); }
    void setPageAddress(int a, int b, int c, int d) override { add("setPageAddress", a, b, c, d); }
    void startInk() override { add("startInk"); }
    void startStroke() override { add("startStroke"); }
    void setStartTime(int64_t t) override { add("setStartTime", t); }
    void setResolution(double r) override { add("setResolution", r); }
    void setTimeRate(int r) override { add("setTimeRate", r); }
    void setMaxPressure(int m) override { add("setMaxPressure", m); }
    void setColor(int a, int r, int g, int b) override { add("setColor", a, r, g, b); }
    void setPenWidth(double w) override { add("setPenWidth", w); }
    void setScale(double x, double y) override { add("setScale", x, y); }
    void setShear(double a, double b) override { add("setShear", a, b); }
    void setTranslation(double x, double y) override { add("setTranslation", x, y); }
    void addPoint(int x, int y, int t, int p) override { add("addPoint", x, y, t, p); }
    void endStroke() override { add("endStroke"); }
    void endInk() override { add("endInk"); }
    void endPage() override { add("endPage"); }

    // The events of one kind only, e.g. every "addPoint".
    std::vector<std::string> only(const std::string& name) const
    {
        std::vector<std::string> found;
        for (const std::string& e : events)
            if (e == name || e.rfind(name + " ", 0) == 0)
                found.push_back(e);
        return found;
    }

private:
    // Doubles print with up to 6 significant digits: 209.2 stays "209.2".
    template <class... Values>
    void add(const char* name, const Values&... values)
    {
        std::ostringstream line;
        line << name;
        ((line << ' ' << values), ...);
        events.push_back(line.str());
    }
};

// Lets a fresh reader read the bytes into the handler.
template <class Reader>
bool readBytes(const std::string& bytes, qz::DocumentHandler& handler)
{
    Reader reader;
    std::istringstream input(bytes);
    return reader.read(handler, L"test", input);
}

} // namespace qztest
