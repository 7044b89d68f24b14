// The grammar object's operations as the LaTeX-to-grammar compiler makes
// them: symbols and the rules of tables 5102 and 5097. The compiler looks at
// each call's own answer, never at the engine's error state: a symbol the
// engine does not create, or a rule it refuses, throws std::runtime_error
// with the compiler's message for that call.
#pragma once

#include "recognition/engine_calls.h"

#include "engine/include/qz_engine_math.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace quillane {

template <class Table>
inline constexpr qzInterfaceId grammarInterfaceId = QZ_IF_MATH_GRAMMAR;
template <>
inline constexpr qzInterfaceId grammarInterfaceId<qzMathColumnarGrammarTable> = QZ_IF_MATH_COLUMNAR_GRAMMAR;

class GrammarCalls {
public:
    GrammarCalls(qzEngine engine, qzObject grammar) : engine_(engine), grammar_(grammar) {}

    // A terminal whose name and text differ ("horizontal line" and "-").
    int32_t terminal(std::string_view name, std::string_view text);
    // A terminal named by its own text.
    int32_t terminal(std::string_view character) { return terminal(character, character); }
    int32_t nonTerminal(const char* name);

    // One rule operation of either table, its table fetched for the call;
    // a refusal throws the failure message.
    template <class Table, class... Parameters, class... Arguments>
    void rule(qzBool (*Table::*operation)(qzEngine, qzObject, Parameters...), const char* failure,
              Arguments... arguments)
    {
        static_assert(sizeof...(Parameters) == sizeof...(Arguments));
        const Table* table = engineInterface<Table>(engine_, grammarInterfaceId<Table>);
        if (table == nullptr || (table->*operation)(engine_, grammar_, static_cast<Parameters>(arguments)...) == 0)
            throw std::runtime_error(failure);
    }

    // The non-terminals that the compiler defines by one rule each, made
    // before their rule.
    int32_t horizontalPair(int32_t left, int32_t right);
    int32_t columnarPair(int32_t left, int32_t right,
                         const char* failure = "failed to add columnar horizontal pair rule");
    int32_t columnarStack(int32_t top, int32_t bottom,
                          const char* failure = "failed to add columnar vertical pair rule");
    // A "cell" placing the symbol at columns first to last of rows first to
    // last.
    int32_t cell(int32_t symbol, int64_t firstColumn, int64_t lastColumn, int64_t firstRow, int64_t lastRow);
    // A non-terminal of the name standing for the symbol under that name.
    int32_t named(int32_t symbol, const char* name);

private:
    qzEngine engine_;
    qzObject grammar_;
};

} // namespace quillane
