// A reader whose answer is written in the file it reads: the file holds words
// "<letter>:<action>" and the reader named <letter> does what its word says
// (accept, refuse, throw, nomem; refuse when it finds no word). Before it
// refuses it leaves a page, attributes and an open stroke in the handler, which
// must never reach an accepted document. When it accepts it sends one page of
// one point: x = its letter, y = the bytes it read, p = the first byte.
#pragma once

#include <istream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

#include "inkformats/document_handler.h"

namespace qztest {

inline std::string scriptedAction(const std::string& bytes, char letter)
{
    const std::string key = std::string(1, letter) + ":";
    size_t at = bytes.find(key);
    while (at != std::string::npos && at > 0 && bytes[at - 1] != ' ')
        at = bytes.find(key, at + 1);
    if (at == std::string::npos)
        return "refuse";
    const size_t from = at + key.size();
    const size_t to = bytes.find(' ', from);
    return bytes.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

inline bool readScripted(qz::DocumentHandler& handler, std::istream& input, char letter)
{
    const std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    const std::string action = scriptedAction(bytes, letter);
    if (action == "accept") {
        handler.startPage();
        handler.startInk();
        handler.startStroke();
        handler.addPoint(letter, static_cast<int>(bytes.size()), 0, static_cast<unsigned char>(bytes[0]));
        handler.endStroke();
        handler.endInk();
        handler.endPage();
        return true;
    }
    handler.setPageSize(10, 10);
    handler.setPageAddress(9, 9, 9, 9);
    handler.startPage();
    handler.startStroke();
    handler.setColor(255, 9, 9, 9);
    handler.setPenWidth(3);
    handler.setResolution(100);
    handler.addPoint(99, 99, 0, 0);
    handler.endStroke();
    handler.endPage();
    handler.startStroke();
    handler.addPoint(98, 98, 0, 0);
    if (action == "throw")
        throw std::runtime_error("reader failure");
    if (action == "nomem")
        throw std::bad_alloc();
    return false;
}

} // namespace qztest
