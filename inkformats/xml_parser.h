// Small streaming XML parser of the XML-based ink readers, and the base64
// decoder for binary payloads inside their texts. It keeps no tree and no
// element stack, decodes no entities and passes bytes through unchanged.
#pragma once

#include <istream>
#include <streambuf>
#include <string>
#include <vector>

namespace qz {

class XmlParser {
public:
    explicit XmlParser(std::streambuf* source) : source(source) {}
    virtual ~XmlParser() = default;

    virtual void startDocument() {}
    virtual void startElement(const std::string& /*name*/) {}
    virtual void attribute(const std::string& /*name*/, const std::string& /*value*/) {}
    virtual void endAttributes() {}
    virtual void endDocument() {}
    virtual void endElement(const std::string& /*name*/) {}
    virtual void characters(const std::string& /*text*/) {}

    void parse();
    bool ok() const { return error.empty(); }
    std::string getError() const { return error; }
    // Subclasses refuse an input through this; parsing itself goes on.
    void setError(const std::string& text) { error = text; }

protected:
    std::streambuf* source;
    std::string token;
    std::string error;

private:
    int peek();
    int take();
    void skipWhiteSpace();
    bool expect(const char* bytes);
    bool readName();
    bool readQuotedValue();
    bool readText();
    bool parseComment();
    bool parseProcessingInstruction();
    bool parseCData();
    bool parseDoctype();
    bool parseInternalSubset();
    bool parseEndTag();
    bool parseStartTag();
};

// How the XML-based readers read: their parser, made over the input's buffer
// and the handler, runs once; the input is accepted when it parsed and no
// handler step refused it.
template <class Parser, class Handler>
bool parseXmlInput(std::istream& input, Handler& handler)
{
    Parser parser(input.rdbuf(), handler);
    parser.parse();
    return parser.ok();
}

// Standard base64 alphabet; '=' counts as 0 and other bytes as -1, nothing is
// rejected but an empty text or a length that is not a multiple of 4.
bool decodeBase64(const std::vector<char>& text, std::vector<unsigned char>& bytes);

} // namespace qz
