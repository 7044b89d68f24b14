// The streaming XML parser with handlers that only look at what they get,
// and the base64 decoder over the same bytes.
#include "fuzz/fuzz_targets.h"

#include "inkformats/xml_parser.h"

#include <sstream>
#include <string>
#include <vector>

namespace qzfuzz {

namespace {

class CountingParser : public qz::XmlParser {
public:
    using XmlParser::XmlParser;
    size_t bytes = 0;

    void startElement(const std::string& name) override { bytes += name.size(); }
    void attribute(const std::string& name, const std::string& value) override
    {
        bytes += name.size() + value.size();
    }
    void endElement(const std::string& name) override { bytes += name.size(); }
    void characters(const std::string& text) override { bytes += text.size(); }
};

} // namespace

int xmlParser(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream input(text, std::ios::in | std::ios::binary);
    CountingParser parser(input.rdbuf());
    parser.parse();

    std::vector<unsigned char> decoded;
    if (qz::decodeBase64(std::vector<char>(text.begin(), text.end()), decoded))
        require(decoded.size() <= size / 4 * 3, "base64 decoded to more bytes than its text holds");
    return 0;
}

} // namespace qzfuzz
