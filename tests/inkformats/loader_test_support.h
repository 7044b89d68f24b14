// Test readers for the loader, registered through its test hook, and files in
// a folder of the test process.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "inkformats/ink_loader.h"
#include "temp_folder.h"

namespace qztest {

using ReadBody = std::function<bool(qz::DocumentHandler&, const std::wstring&, std::istream&)>;

class TestReader : public qz::DocumentReader {
public:
    TestReader(std::wstring extension, std::wstring description, ReadBody body)
        : extension_(std::move(extension)), description_(std::move(description)), body_(std::move(body))
    {
    }
    const wchar_t* getExtension() override { return extension_.c_str(); }
    const wchar_t* getDescription() override { return description_.c_str(); }
    bool read(qz::DocumentHandler& handler, const std::wstring& name, std::istream& input) override
    {
        return body_(handler, name, input);
    }

private:
    std::wstring extension_;
    std::wstring description_;
    ReadBody body_;
};

inline std::string readRest(std::istream& input)
{
    return std::string((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
}

// Accepts anything: one page whose single stroke has one point per byte of
// the input (x = the byte, y = its index); no page for no input.
inline bool echoBytes(qz::DocumentHandler& handler, const std::wstring&, std::istream& input)
{
    const std::string bytes = readRest(input);
    if (bytes.empty())
        return true;
    handler.startPage();
    handler.startStroke();
    for (size_t i = 0; i < bytes.size(); ++i)
        handler.addPoint(static_cast<unsigned char>(bytes[i]), static_cast<int>(i), 0, 0);
    handler.endStroke();
    handler.endPage();
    return true;
}

// The bytes that echoBytes put into a document.
inline std::string echoed(const qz::InkDocument& document)
{
    std::string bytes;
    for (const qz::InkPage& page : document.pages)
        for (const qz::InkStroke& stroke : page.strokes.strokes)
            for (const qz::InkPoint& point : stroke.points)
                bytes.push_back(static_cast<char>(point.x));
    return bytes;
}

// Installs the readers in every loader built while it lives.
class TestReaders {
public:
    explicit TestReaders(std::vector<std::tuple<std::wstring, std::wstring, ReadBody>> readers)
    {
        std::vector<qz::InkLoader::ReaderFactory> factories;
        for (auto& [extension, description, body] : readers)
            factories.push_back([=] { return std::make_unique<TestReader>(extension, description, body); });
        qz::InkLoader::setTestReaders(std::move(factories));
    }
    ~TestReaders() { qz::InkLoader::setTestReaders({}); }
    TestReaders(const TestReaders&) = delete;
    TestReaders& operator=(const TestReaders&) = delete;
};

} // namespace qztest
