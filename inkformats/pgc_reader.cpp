#include "pgc_reader.h"

#include "stf_decoder.h"

namespace qz {

bool PgcReader::read(DocumentHandler& handler, const std::wstring& /*name*/, std::istream& input)
{
    handler.setResolution(680);
    StfParser plain;
    // Each block takes at least one byte or ends the input.
    while (!input.fail() && !input.eof())
        readStf(plain, input, handler, 732, 1022, "");
    return input.eof();
}

} // namespace qz
