// The grammar every kind's recognition scripts share: a script is cut into
// fields at "StartField" lines, each command line goes to the line parser of
// its command word, which reads the arguments and applies them to the
// current field, and each field checks itself when it ends. What goes wrong
// becomes a message for its line, never an exception.
#pragma once

#include "recognition/recognition_field.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillane {

struct ParseMessage {
    static constexpr std::int32_t information = 0;
    static constexpr std::int32_t warning = 1;
    static constexpr std::int32_t error = 2;

    std::int32_t line = 0;  // index in the parsed list, from 0
    std::wstring text;
    std::int32_t level = error;

    bool operator==(const ParseMessage&) const = default;
};

// One command word of a kind's grammar.
class IRecognitionFieldLineParser {
public:
    IRecognitionFieldLineParser(std::wstring command, std::wstring syntax)
        : command_(std::move(command)), syntax_(std::move(syntax))
    {
    }
    virtual ~IRecognitionFieldLineParser();

    // Reads the arguments from the stream (just after the command word) and
    // applies them to the field; on false, message() says why.
    virtual bool parse(IRecognitionField& field, std::wistream& in) = 0;

    std::wstring command() const { return command_; }
    std::wstring syntax() const { return syntax_; }
    // Empty after a success.
    std::wstring message() const { return message_; }
    void setMessage(std::wstring message) { message_ = std::move(message); }

private:
    std::wstring command_;
    std::wstring syntax_;
    std::wstring message_;
};

// A command whose value one reader reads and one setter of the field kind
// applies: "Syntax is: " with the command and its syntax when the reader
// fails, the field's error text when the setter refuses.
template <class Value, class Field>
class RecognitionFieldLineParser : public IRecognitionFieldLineParser {
public:
    using Reader = std::function<bool(std::wistream&, Value&)>;
    // A member function of the field kind (or of its bases) will do.
    using Setter = std::function<bool(Field&, const Value&)>;

    RecognitionFieldLineParser(std::wstring command, std::wstring syntax, Reader reader, Setter setter)
        : IRecognitionFieldLineParser(std::move(command), std::move(syntax)),
          reader_(std::move(reader)), setter_(std::move(setter))
    {
    }

    bool parse(IRecognitionField& field, std::wistream& in) override
    {
        // A kind's parser only meets the fields it made itself.
        auto* typed = dynamic_cast<Field*>(&field);
        Value value{};
        if (typed == nullptr || !reader_(in, value)) {
            setMessage(L"Syntax is: " + command() + L" " + syntax());
            return false;
        }
        if (!setter_(*typed, value)) {
            setMessage(typed->errorText());
            return false;
        }
        setMessage(std::wstring());
        return true;
    }

private:
    Reader reader_;
    Setter setter_;
};

// The base of every kind's parser; kinds derive from it virtually, so that a
// kind built on two kinds holds it once.
class RecognitionConfigurationParser {
public:
    RecognitionConfigurationParser();
    virtual ~RecognitionConfigurationParser();
    RecognitionConfigurationParser(const RecognitionConfigurationParser&) = delete;
    RecognitionConfigurationParser& operator=(const RecognitionConfigurationParser&) = delete;

    // A new field of the kind.
    virtual std::unique_ptr<IRecognitionField> createField(const std::wstring& name) const = 0;

    // Takes the line parser for the word; a word registered already keeps its
    // first parser.
    void addLineParser(const std::wstring& command, std::unique_ptr<IRecognitionFieldLineParser> parser);
    template <class Value, class Field>
    void addLineParser(const std::wstring& command, const std::wstring& syntax,
                       typename RecognitionFieldLineParser<Value, Field>::Reader reader,
                       typename RecognitionFieldLineParser<Value, Field>::Setter setter)
    {
        addLineParser(command, std::make_unique<RecognitionFieldLineParser<Value, Field>>(
                                   command, syntax, std::move(reader), std::move(setter)));
    }
    // The parser of exactly this word (letter case counts), or null.
    IRecognitionFieldLineParser* findLineParser(const std::wstring& word) const;

    // Appends the script's fields to the list (normally empty), the first
    // one "Default" in front of the first "StartField", and gathers the
    // messages. True when there is no message at all, warnings included.
    bool parse(const std::vector<std::wstring>& lines, RecognitionFieldList& fields);
    // The messages of the last parse, in the order found.
    const std::vector<ParseMessage>& messages() const { return messages_; }

protected:
    // The standard commands of the common field, each registered by the
    // kinds that take it.
    void addActiveBoxCommand();   // "AddActiveBox"
    void addResourceCommand();    // "AddResource"
    void addResDirCommand();      // "AddResDir"
    void addStrokeCommand();      // "AddStroke"

private:
    // The fields of one parse share one reading of the resource directories.
    void appendField(RecognitionFieldList& fields, const std::wstring& name,
                     std::optional<std::vector<std::wstring>>& directories) const;
    void validateLast(RecognitionFieldList& fields, std::int32_t line);

    std::vector<ParseMessage> messages_;
    std::map<std::wstring, std::unique_ptr<IRecognitionFieldLineParser>> lineParsers_;
};

} // namespace quillane
