// Helpers of the reader and writer tests: files in a temporary folder, and
// documents described as text so that whole documents compare in one line.
#pragma once

#include "document/document.h"
#include "document/document_builder.h"
#include "document/number_text.h"
#include "document/utf8_text.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace quillane::testing {

inline std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::wstring widePath(const std::filesystem::path& path)
{
    return widenUtf8(path.string());
}

// Builds a document from events, as a reader would.
inline void buildDocument(Document& document, const std::function<void(DocumentBuilder&)>& events)
{
    DocumentBuilder builder;
    events(builder);
    document.swap(builder.finish());
}

// Pages in order: the page box when set, the script lines, the strokes.
inline std::string describe(const Document& document)
{
    std::string text;
    for (std::size_t i = 0; i < document.pageCount(); ++i) {
        const Page& page = document.page(i);
        text += "[page";
        if (!page.box.isUnset()) {
            text += " box " + narrowToUtf8(formatNumber(page.box.x)) + " " + narrowToUtf8(formatNumber(page.box.y)) + " "
                    + narrowToUtf8(formatNumber(page.box.width)) + " " + narrowToUtf8(formatNumber(page.box.height));
        }
        for (const ScriptLine& line : page.script)
            text += " {" + narrowToUtf8(line.toText()) + "}";
        for (const Stroke& stroke : page.strokes) {
            text += " (";
            for (std::size_t k = 0; k < stroke.size(); ++k) {
                text += (k ? " " : "") + narrowToUtf8(formatNumber(stroke[k].x)) + ","
                        + narrowToUtf8(formatNumber(stroke[k].y));
            }
            text += ")";
        }
        text += "]";
    }
    return text;
}

} // namespace quillane::testing
