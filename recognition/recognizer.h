// The bases that carry a recognition run: a recognizer receives a page's script
// line by line, and hands back results that the page's context then owns.
// Recognition kinds derive from them.
#pragma once

namespace quillane {

class ScriptLine;

class Recognizer {
public:
    virtual ~Recognizer();
    // Handles one script line.
    virtual bool processLine(const ScriptLine& line) = 0;
};

class RecognitionResult {
public:
    virtual ~RecognitionResult();
};

} // namespace quillane
