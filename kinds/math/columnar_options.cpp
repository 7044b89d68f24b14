/*
 * Checks and stores the settings of the columnar environments in one shared OpOption record. An
 * environment first takes its defaults from setDefaultOpOptions(), and parseOpOptions() then
 * writes the given items over them, so the defaults must come first. Values are compared with
 * fixed lists, and a long-division layout is stored by its full name whichever way it was written.
 */
#include "kinds/math/columnar_options.h"

#include "kinds/math/grammar_text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillane {

namespace {

constexpr std::array<std::string_view, 7> kCarryLocations{"none", "se", "sw", "ne", "nw", "n", "s"};
constexpr std::array<std::string_view, 4> kOperatorPlaces{"none", "bottom", "center", "top"};
constexpr std::array<std::string_view, 2> kAlignments{"decimal", "right"};

// Each layout by its full name and its abbreviation.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kLongDivisions{{
    {"lefttop", "lt"},
    {"stackedrightright", "srr"},
    {"mediumrightright", "mrr"},
    {"shortstackedrightright", "ssrr"},
    {"righttop", "rt"},
    {"left/\\right", "l/\\r"},
    {"left)(right", "l)(r"},
    {":rightright", ":rr"},
    {"stackedleftleft", "sll"},
}};

// The option is written only after the value is found, so a refused value leaves the earlier one
// in place.
template <std::size_t N>
bool setIfListed(std::string& option, const std::string& value, const std::array<std::string_view, N>& listed)
{
    if (std::find(listed.begin(), listed.end(), value) == listed.end())
        return false;
    option = value;
    return true;
}

bool setOption(OpOption& options, const std::string& key, const std::string& value)
{
    if (key == "carrylocation")
        return setIfListed(options.carrylocation, value, kCarryLocations);
    if (key == "voperator")
        return setIfListed(options.voperator, value, kOperatorPlaces);
    if (key == "hfactor")
        return setIfListed(options.hfactor, value, kAlignments);
    if (key == "intermediarycarry") {
        // An empty value is accepted for this key alone and removes the location; the other keys
        // look an empty value up in their lists and refuse it.
        if (!value.empty())
            return setIfListed(options.intermediarycarry, value, kCarryLocations);
        options.intermediarycarry.clear();
        return true;
    }
    if (key == "longdiv") {
        // Both spellings end as the full name: "srr" and "stackedrightright" each store
        // "stackedrightright". An unlisted layout falls through to the final false.
        for (const auto& [full, abbreviation] : kLongDivisions)
            if (value == full || value == abbreviation) {
                options.longdiv = full;
                return true;
            }
    }
    return false;
}

} // namespace

void OpOption::clearElementFlags()
{
    carryLine = lineElement = carryUp = carryDown = decimalSeparator = shiftElement = false;
    lineFirstColumn = lineLastColumn = -1;
}

bool setDefaultOpOptions(OpOption& options, std::string_view name)
{
    struct Defaults {
        std::string_view name, carrylocation, voperator, hfactor;
        bool clearsIntermediary;
        std::string_view longdiv; // empty: unchanged
    };
    // Fields that an entry does not set keep what an earlier environment left. "vopadd" and
    // "vopsub" leave the intermediary location alone, and only "vopdiv" sets the layout.
    static constexpr Defaults kDefaults[] = {
        {"vopadd", "n", "bottom", "decimal", false, ""},
        {"vopsub", "sw", "bottom", "decimal", false, ""},
        {"vopmul", "n", "bottom", "right", true, ""},
        {"vopdiv", "sw", "none", "right", true, "lefttop"},
    };
    for (const Defaults& d : kDefaults) {
        // Nothing is written before the name matches, so an unknown name leaves the record as it
        // was.
        if (d.name != name)
            continue;
        options.operation = name;
        options.clearElementFlags();
        options.carrylocation = d.carrylocation;
        options.voperator = d.voperator;
        options.hfactor = d.hfactor;
        if (d.clearsIntermediary)
            options.intermediarycarry.clear();
        if (!d.longdiv.empty())
            options.longdiv = d.longdiv;
        return true;
    }
    return false;
}

bool parseOpOptions(std::string_view text, OpOption& options)
{
    std::size_t position = 0;
    std::string item, key, value;
    // Items take effect one by one. For "voperator=top,hfactor=left" the result is false, yet
    // voperator is already "top". When a key is repeated, the last value stays.
    while (nextListItem(text, item, position)) {
        if (!optionKey(item, key) || !optionValue(item, value) || !setOption(options, key, value))
            return false;
    }
    return true;
}

const std::string& defaultCarryLocation(const OpOption& options)
{
    // The intermediary location is checked and kept, but no environment
    // places carries with it.
    return options.carrylocation;
}

} // namespace quillane
