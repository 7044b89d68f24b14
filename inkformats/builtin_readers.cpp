// The built-in readers, one line each in their fixed order.
#include <memory>
#include <vector>

#include "anoto_xml_reader.h"
#include "ant_reader.h"
#include "boogie_board_reader.h"
#include "dhw_reader.h"
#include "dnd_reader.h"
#include "dnos_reader.h"
#include "dnt_reader.h"
#include "dppml_reader.h"
#include "eli_reader.h"
#include "flyword_reader.h"
#include "fpd_reader.h"
#include "fpink_reader.h"
#include "ink_loader.h"
#include "ink_reader.h"
#include "irx_reader.h"
#include "midte_reader.h"
#include "notes_reader.h"
#include "pen_reader.h"
#include "pgc_reader.h"
#include "pgd_reader.h"
#include "pnt_reader.h"
#include "ps_reader.h"
#include "quillane_reader.h"
#include "svg_reader.h"
#include "top_reader.h"
#include "unp_reader.h"

namespace qz {

namespace {

template <class Reader>
void add(std::vector<std::unique_ptr<DocumentReader>>& readers)
{
    readers.push_back(std::make_unique<Reader>());
}

} // namespace

void addBuiltInReaders(std::vector<std::unique_ptr<DocumentReader>>& readers)
{
    add<QuillaneReader>(readers);    //  1 "qnf"      "Quillane Files"
    add<InkReader>(readers);         //  2 "ink"      "Dravelin SDK INK Files"
    add<FpdReader>(readers);         //  3 "fpd"      "Full Page Files"
    add<NotesReader>(readers);       //  4 "notes"    "Dravelin Notes Files"
    add<PenReader>(readers);         //  5 "pen"      "Logitech PEN Files"
    add<PgdReader>(readers);         //  6 "pgd"      "Anoto PGD Files"
    add<PgcReader>(readers);         //  7 "pgc"      "Anoto PGC Files"
    add<PntReader>(readers);         //  8 "pnt"      "Pegasus NoteTaker Files"
    add<DhwReader>(readers);         //  9 "dhw"      "ACECAD DigiMemo Files"
    add<DndReader>(readers);         // 10 "dnd"      "ACECAD e-Book Files"
    add<DntReader>(readers);         // 11 "dnt"      "DNT Files"
    add<SvgReader>(readers);         // 12 "svg"      "Anoto SVG Files"
    add<PsReader>(readers);          // 13 "ps"       "IBM Crosspad PS Files"
    add<UnpReader>(readers);         // 14 "unp"      "Dravelin Unipen Files"
    add<DnosReader>(readers);        // 15 "dnos"     "DNOS Shell Files v1.2"
    add<DppmlReader>(readers);       // 16 "xml"      "dppML Files"
    add<TopReader>(readers);         // 17 "top"      "WALTOP Files"
    add<IrxReader>(readers);         // 18 "irx"      "iRex Note Files"
    add<FlyWordReader>(readers);     // 19 "flynotes" "FlyWord Ink Files"
    add<EliReader>(readers);         // 20 "eli"      "ELI Files"
    add<AntReader>(readers);         // 21 "ant"      "EPOS ANT Files"
    add<AnotoXmlReader>(readers);    // 22 "xml"      "Anoto Xml Files"
    add<FpinkReader>(readers);       // 23 "fpink"    "Form Processor Ink Files"
    add<MidteReader>(readers);       // 24 "mdr"      "MIDTE Files"
    add<BoogieBoardReader>(readers); // 25 "pdf"      "Boogie Board Files"
}

} // namespace qz
