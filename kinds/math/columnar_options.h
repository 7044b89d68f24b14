// The options of the columnar arithmetic environments ("vopadd", "vopsub",
// "vopmul", "vopdiv") and the flags of the element just read. One record
// serves a whole compile: options keep their values from one environment to
// the next except those the environment's defaults set, and the elements
// that write the flags ("\hline", "\shift", "\c" ...) write them wherever
// they stand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

struct OpOption {
    std::string carrylocation;     // "n", "ne", "nw", "s", "se", "sw" or "none"
    std::string voperator;         // "top", "bottom", "center" or "none"
    std::string hfactor;           // "decimal" or "right"
    std::string intermediarycarry; // empty or a carry location
    std::string longdiv;           // the long-division layout, by its full name
    std::string operation;         // the environment's name

    bool carryLine = false;
    bool lineElement = false;
    bool carryUp = false;
    bool carryDown = false;
    bool decimalSeparator = false;
    bool shiftElement = false;
    int32_t lineFirstColumn = -1; // -1 for a full line
    int32_t lineLastColumn = -1;

    // Before each element of an environment.
    void clearElementFlags();
};

// The defaults of the environment of that name, the flags cleared; false for
// a name that is no columnar environment.
bool setDefaultOpOptions(OpOption& options, std::string_view name);

// The options of an environment's "[" group: "key=value" items separated by
// ","; an empty item ends the list. False for an unknown key or value.
bool parseOpOptions(std::string_view text, OpOption& options);

// Where a carries construct without a location of its own goes.
const std::string& defaultCarryLocation(const OpOption& options);

} // namespace quillane
