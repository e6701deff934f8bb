// The two printed lists of the register: every obligor, and the employee
// rows of one obligor.
//
// Both read their file in key order and hand each record's lines, laid out
// in the columns of their display pictures, to a ListingSink; the printing
// places them on the page. A record of the obligor list takes three lines
// (number, identity number and name; address and telephone; e-mail and
// contact person), an employee row one.
#pragma once

#include "app/globals.h"
#include "data/listing.h"
#include "data/record_layer.h"
#include "platform/report.h"

namespace kdm {

// "POPIS POSLODAVACA": every TBPOSLOD record in the order of
// POS:KEYREDBROJ. False when the file cannot be read (reported) or the
// reading was cancelled.
bool PrintPoslodavci(DataStore& store, ListingSink& sink, Reporter& out);

// "O S I G U R A N I C I": the TBZAPOSL rows of the obligor GLO.Firma in the
// order of RAD:KEYRBRFIRME, under the obligor's name, address, identity
// number, telephone, contact person and e-mail. An obligor without rows
// gives the heading alone; a missing obligor is reported and gives no list.
bool PrintOsiguranici(const Globals& GLO, DataStore& store, ListingSink& sink, Reporter& out);

}  // namespace kdm
