// Decoder of the digital pen's STF stroke blocks: a text preamble, a time-rate
// byte and strokes whose coordinates and times are bit-packed with canonical
// prefix codes and a linear predictor. One block becomes one page.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "document_handler.h"
#include "stream_bit_reader.h"

namespace qz {

// Lets the caller of readStf add attributes to each stroke.
class StfParser {
public:
    virtual ~StfParser() = default;
    // Before the points of each stroke, with its start time.
    virtual void onStroke(uint64_t /*startTime*/) {}
};

// Decodes one block from the input's current position up to its end byte or
// the end of the input. width and height are the page size in 1/85 inch (sent
// only when both are above 0); name is the page address text (empty: none).
// Nothing is reported when the preamble is missing.
void readStf(StfParser& hook, std::istream& input, DocumentHandler& handler, double width, double height,
             const std::string& name);

namespace stf {

// The block's prefix codes.
const PrefixCodeTable& kindCodes();          // point kind 0, 1, 2
const PrefixCodeTable& rawStepWidthCodes();  // 0, 1, 3: raw time step of 8, 16, 32 bits
const PrefixCodeTable& positionModeCodes();  // 1: absolute, 0: two signed bytes
const PrefixCodeTable& timeStepCodes();      // 0 .. 127
const PrefixCodeTable& xCorrectionCodes();
const PrefixCodeTable& yCorrectionCodes();
const PrefixCodeTable& firstPointExtraCodes(); // decoded and not used
const PrefixCodeTable& pointExtraCodes();      // decoded and not used

} // namespace stf

} // namespace qz
