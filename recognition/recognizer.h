// The bases that carry a recognition run: a recognizer receives a page's script
// line by line, and hands back results that the page's context then owns.
// Recognition kinds derive from them.
#pragma once

#include "document/float_geometry.h"
#include "document/stroke_list.h"
#include "recognition/engine_library.h"

#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

class RecognitionContext;
class ScriptLine;

// What a kind that takes ink fields does with its own resource, stroke and
// field end.
struct FieldCommands {
    std::function<void(const std::wstring&)> addResource;
    std::function<void(const Stroke&)> addStroke;
    std::function<void()> endField;
};

class Recognizer {
public:
    // The recognizer works for the page of the context, which outlives it.
    explicit Recognizer(RecognitionContext& context) : context_(context) {}
    virtual ~Recognizer();
    Recognizer(const Recognizer&) = delete;
    Recognizer& operator=(const Recognizer&) = delete;

    // Handles one script line; true when it was one of the recognizer's
    // commands.
    virtual bool processLine(const ScriptLine& line) = 0;

    // The folder against which relative "AddResDir" folders are taken; the
    // main window sets the program's folder before a run. Empty at first,
    // which stands for the application directory.
    const std::wstring& baseDirectory() const { return baseDirectory_; }
    void setBaseDirectory(std::wstring directory) { baseDirectory_ = std::move(directory); }

    RecognitionContext& context() const { return context_; }

    // What every kind does for "AddResDir" with the line's argument text:
    // ".", ".." and a leading "~" resolved, a relative folder taken against
    // the base directory, never the current one, and an existing folder
    // added to the context's resource directories. Anything else (empty, a
    // file, nothing there) is skipped without a word.
    void addResourceDirectory(const std::wstring& directory);

    // The engine of the context, shared by every recognizer of the page and
    // created on first need. Throws QuillaneException when the library does
    // not load or the engine refuses; the context then has none and the next
    // call tries again.
    const EngineHandle& getEngine();
    // "AddResource" of the kinds whose resources all go to one engine
    // object: the file found as loadEngineResource finds it and loaded, then
    // attached to the owner (asked for only then, so that a file that does
    // not load makes no object), checked.
    void attachResource(const std::function<qzObject()>& owner, const std::wstring& name);
    // A kind's script line: "LoadDravelinEngine" goes to the context, whose
    // rule takes only the configured library and whose refusal names the
    // line; any other line to the handler, its failures naming the line.
    bool processKindLine(const ScriptLine& line, const std::function<bool()>& handle);

    // The ink-field lines read alike by the kinds that take them:
    // "AddResDir", "AddResource", "AddStroke", "AddStroke2" (its stroke id
    // skipped) and "EndField", which "StartField" also means, since a new
    // field ends the one before. False for any other line; `in` reads the
    // line's arguments.
    bool handleFieldCommand(const ScriptLine& line, std::wistream& in, const FieldCommands& commands);

private:
    RecognitionContext& context_;
    std::wstring baseDirectory_;
};

// Runs the handling of a script line; a QuillaneException it throws comes
// back as "<line>: <cause>!", the form in which users see a failed line.
bool handleNamingLine(const ScriptLine& line, const std::function<bool()>& handle);

// Whether the line's command is the word, compared without regard to case.
bool isCommandWord(const ScriptLine& line, std::wstring_view word);

class RecognitionResult {
public:
    // Copies the input ink, the field name and the label; no score yet.
    RecognitionResult(std::vector<StrokeList> ink, std::wstring name, std::wstring label);
    virtual ~RecognitionResult();

    // Whether a page point hits the result.
    virtual bool containsPoint(const Point& point) const = 0;
    // Whether the result holds no recognition.
    virtual bool isEmpty() const = 0;

    const std::vector<StrokeList>& ink() const { return ink_; }
    // The result's stroke that is the page's stroke: the same points as far
    // as the script's six significant digits carried them. Its input unit
    // and its index inside that unit, as the trees' ranges count them; -1
    // for both when none is.
    struct InkPlace {
        int unit = -1;
        int stroke = -1;
    };
    InkPlace inkPlaceOf(const Stroke& pageStroke) const;
    std::wstring name() const { return name_; }
    std::wstring label() const { return label_; }
    // -1.0 while the result has no score.
    double score() const { return score_; }
    void setScore(double score) { score_ = score; }

private:
    std::vector<StrokeList> ink_;
    std::wstring name_;
    std::wstring label_;
    double score_ = -1.0;
};

} // namespace quillane
