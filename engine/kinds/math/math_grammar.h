// The grammar (5002): the symbols and rules a caller adds through the grammar
// interfaces (5102, 5097) and the start symbol. The store only records them,
// in call order, as the debug dump shows; a recognizer the grammar is attached
// to derives its parse tree from it (math_derivation.h).
#pragma once

#include "engine/core/debug.h"
#include "engine/core/object.h"

#include <optional>
#include <string>
#include <vector>

namespace qzengine {

class MathGrammar : public Object, public GrammarDebug {
public:
    struct Symbol {
        bool terminal;
        std::string name;
        std::string text; // terminals only
    };
    struct Rule {
        qzInterfaceId interface; // 5102 or 5097
        int32_t slot;
        int32_t lhs;
        std::vector<int32_t> symbols; // the rule's right-hand side
        std::vector<int32_t> values;  // flags, modes, cell positions
        std::string name;             // named identity
    };

    MathGrammar();

    // Symbols are numbered from 0 in creation order.
    int32_t createTerminal(std::string name, std::string text);
    int32_t createNonTerminal(std::string name);
    // Refuses (INVALID_ARGUMENT) an lhs that is no non-terminal and a symbol
    // that does not exist.
    void addRule(Rule rule);
    // Refuses a symbol that does not exist (INVALID_ARGUMENT).
    void setStart(int32_t symbol);

    const std::vector<Symbol>& symbols() const { return symbols_; }
    const std::vector<Rule>& rules() const { return rules_; }
    std::optional<int32_t> start() const { return start_; }

    int32_t symbolCount() const override { return static_cast<int32_t>(symbols_.size()); }
    // terminal <id> "<name>" "<text>" | nonterminal <id> "<name>" |
    // rule <interface>/<slot> <lhs> <symbols...> <values...> ["<name>"] |
    // start <symbol>; one line each, texts quoted as JSON strings.
    std::string dump() const override { return dump_; }

private:
    bool exists(int32_t symbol) const { return symbol >= 0 && static_cast<size_t>(symbol) < symbols_.size(); }
    // Adds the line of one more symbol, rule or start to the dump, within the
    // store's limits (LIMIT_EXCEEDED).
    void record(std::string line);

    std::vector<Symbol> symbols_;
    std::vector<Rule> rules_;
    std::optional<int32_t> start_;
    std::string dump_;
    size_t bytes_ = 0;
};

void registerMathGrammar(class Registry& registry);

} // namespace qzengine
