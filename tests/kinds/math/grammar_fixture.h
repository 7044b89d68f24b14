// The LaTeX-to-grammar compiler against the substitute engine, loaded as the
// program loads it. GrammarTest compiles a formula and reads back what the
// engine recorded: its debug dump, one line per symbol and rule in the order
// made (see engine/kinds/math/README.md), or the compiler's failure. Every
// formula compiled also seeds the fuzz target "latex_grammar".
#pragma once

#include "fuzz_seeds.h"
#include "recognition/engine_support.h"

#include "kinds/math/latex_to_grammar.h"

#include "engine/include/qz_engine_math.h"

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace qztest {

class GrammarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = quillane::EngineLibraryRegistry::instance().createEngine(widePath(engineLibraryPath()));
        ASSERT_TRUE(engine);
    }
    void TearDown() override
    {
        if (engine) {
            EXPECT_EQ(liveObjects(engine.get()), 0) << "objects left unreleased";
        }
    }

    // The dump of the grammar of the formula written between "$" signs.
    std::string dumpOf(const std::string& formula) { return compiled("$" + formula + "$"); }

    // What latexToGrammar makes of the text: the dump of its grammar,
    // "no grammar", "error: " and the message of a std::runtime_error, or
    // "out of range" for a std::out_of_range.
    std::string compiled(const std::string& text)
    {
        const bool delimited = text.size() >= 2 && text.front() == '$' && text.back() == '$';
        fuzzSeed("latex_grammar", delimited ? text.substr(1, text.size() - 2) : text);
        try {
            const quillane::EngineObjectRef grammar = quillane::latexToGrammar(engine, text);
            return grammar.object() ? dump(grammar.object()) : "no grammar";
        } catch (const std::out_of_range&) {
            return "out of range";
        } catch (const std::runtime_error& e) {
            return std::string("error: ") + e.what();
        }
    }

    std::string dump(qzObject grammar) const
    {
        const qzDebugTable& debug = debugTable(engine.get());
        qzTextBuffer measure{nullptr, 0};
        EXPECT_EQ(debug.grammarDump(engine.get(), grammar, &measure), 1);
        std::string text(measure.length, '\0');
        qzTextBuffer fill{text.data(), text.size()};
        EXPECT_EQ(debug.grammarDump(engine.get(), grammar, &fill), 1);
        return text;
    }

    quillane::EngineHandle engine;
};

// The cells of a dump, one "text@columns,rows" item each in the order their
// rules were added ("1@2,0", a line "-@0-2,2"); a carry shows as "^text"
// (above) or "_text" (below), any other non-terminal as its name in
// brackets.
inline std::string cellsOf(const std::string& dump)
{
    std::map<int, std::string> names;
    std::istringstream lines(dump);
    std::string line, out;
    const auto quoted = [](std::istringstream& in) {
        std::string text;
        in >> std::ws;
        if (in.get() != '"')
            return text;
        for (char c; in.get(c) && c != '"';)
            text += c == '\\' ? static_cast<char>(in.get()) : c;
        return text;
    };
    const auto range = [](int first, int last) {
        return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
    };
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string word;
        int id = 0;
        in >> word;
        if (word == "terminal") {
            in >> id;
            quoted(in);
            names[id] = quoted(in);
        } else if (word == "nonterminal") {
            in >> id;
            names[id] = "[" + quoted(in) + "]";
        } else if (word == "rule") {
            std::string which;
            int lhs = 0, symbol = 0;
            in >> which >> lhs >> symbol;
            if (which == "5097/12" || which == "5097/13")
                names[lhs] = (which == "5097/13" ? "^" : "_") + names[symbol];
            if (which == "5097/14") {
                int firstColumn, lastColumn, firstRow, lastRow;
                in >> firstColumn >> lastColumn >> firstRow >> lastRow;
                out += (out.empty() ? "" : " ") + names[symbol] + "@" + range(firstColumn, lastColumn) + "," +
                       range(firstRow, lastRow);
            }
        }
    }
    return out;
}

} // namespace qztest
