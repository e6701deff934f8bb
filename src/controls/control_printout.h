// The printout of the control matrix and its export to TEXTSIF.TXT.
//
// IspisiKontrole lists every control-matrix row in the order of
// VEZ:KEYVOB_VOI, under a group heading for each obligor kind and payment
// kind, and at the same time writes each row to TEXTSIF.TXT in the data
// directory as a line of quoted fields. The text is written under a
// temporary name and put in place only when the whole matrix was listed,
// so a cancelled or failed run leaves the previous TEXTSIF.TXT as it was.
#pragma once

#include <string>

#include "data/listing.h"
#include "data/record_layer.h"
#include "data/records.h"
#include "platform/report.h"

namespace kdm {

// The 69 characters of a row's printout line: OO, the month, year, days
// and pay year and month, then the five amount codes, each code whole
// with its trailing blanks.
std::string controlPrintLine(const VEZNATAB& vez);

// The row's line of TEXTSIF.TXT: its fourteen fields in record order, each
// in double quotes at its full width, separated by commas.
std::string controlExportLine(const VEZNATAB& vez);

// The printed control matrix, with TEXTSIF.TXT rewritten. False when a
// file cannot be opened, read or written (reported) or the reading was
// cancelled; TEXTSIF.TXT is then left unchanged.
bool IspisiKontrole(DataStore& store, ListingSink& sink, Reporter& out);

}  // namespace kdm
