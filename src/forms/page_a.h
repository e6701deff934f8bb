// Page A of a form (one TBOBRAZA record) and the list of formed forms.
//
// Page A is never typed: forming writes it, and the windows only show it,
// open its page-B rows and delete a whole form. Opening it sets the globals
// its printouts read (GLO.IdObrasca, GLO.MbObveznika, GLO.IspisKB);
// deleting a form deletes its page-B rows with it, through the relation of
// the record layer, in one transaction, refused while a forming run holds
// the form files.
#pragma once

#include <string>

#include "app/globals.h"
#include "data/record_layer.h"
#include "data/records.h"
#include "platform/report.h"

namespace kdm {

// The form GLO.KonVeza into `a`. When there is none, "Nema obrasca " +
// characters 4-7 of GLO.Identifikator + " za firmu " + GLO.Firma (three
// digits) is reported, `a` is left blank and the result is false.
bool readPageA(Globals& GLO, DataStore& store, TBOBRAZA& a, Reporter& out);

// The globals of the printouts of `a`: characters 4-7 of its identifier,
// the obligor's number as printed (its MBG, else its MB with the second
// part or a blank for "0000"), and "D" for printing the control number.
void setPageAGlobals(Globals& GLO, const TBOBRAZA& a);

// Opening a form from the list: its identifier, year, month and key
// become the current form.
void chooseForm(Globals& GLO, const TBOBRAZA& a);

// Deletes the form `konVeza` with its page-B rows; false (reported) when
// it cannot.
bool deleteForm(DataStore& store, const std::string& konVeza, Reporter& out);

}  // namespace kdm
