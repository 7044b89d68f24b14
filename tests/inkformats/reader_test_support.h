// Running a format reader straight over bytes into an EventLog, with the events
// joined into one line for a table's expected text.
#pragma once

#include <sstream>
#include <string>

#include "event_log.h"

namespace qztest {

struct ReadResult {
    bool accepted = false;
    std::string events; // joined by ", "
};

// The events joined by ", "; empty parts are left out.
inline std::string joinEvents(const std::vector<std::string>& events)
{
    std::string joined;
    for (const std::string& event : events) {
        if (event.empty())
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += event;
    }
    return joined;
}

// "1 2 3 4,5" -> "addPoint 1 2 0 1, addPoint 3 4 5 1": points written as x,y
// (time 0, pressure 1) or x,y,t,p, separated by blanks.
inline std::string pointEvents(const std::string& points)
{
    std::istringstream in(points);
    std::string point;
    std::string joined;
    while (in >> point) {
        int v[4] = {0, 0, 0, 1};
        std::istringstream fields(point);
        std::string field;
        for (int i = 0; i < 4 && std::getline(fields, field, ','); ++i)
            v[i] = std::stoi(field);
        if (!joined.empty())
            joined += ", ";
        joined += "addPoint " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + " " +
                  std::to_string(v[3]);
    }
    return joined;
}

// One whole stroke of those points.
inline std::string strokeEvents(const std::string& points)
{
    return "startStroke, " + pointEvents(points) + ", endStroke";
}

// A fresh reader of the kind reads the bytes; its events come joined.
template <class Reader>
ReadResult readJoined(const std::string& bytes)
{
    EventLog log;
    ReadResult result;
    result.accepted = readBytes<Reader>(bytes, log);
    result.events = joinEvents(log.events);
    return result;
}

} // namespace qztest
