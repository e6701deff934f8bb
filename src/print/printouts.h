// Every printout of the program as a print job over its core reading, for
// the windows and the command line alike.
#pragma once

#include <string>

#include "app/globals.h"
#include "codetables/codetable_lists.h"
#include "data/record_layer.h"
#include "print/print_job.h"

namespace kdm::print {

// Astrana01: page A of GLO.KonVeza, with the control number or without it.
PrintJob pageAJob(Globals& GLO, DataStore& store, bool withControlNumber);
// Astrana01VisePuta: page A of every form of the current submission, with
// the control number as GLO.IspisKB says.
PrintJob pagesAJob(const Globals& GLO, DataStore& store);
// StranaB01 / StranaB03abeceda: the print file prepared, then its rows.
PrintJob pageBJob(Globals& GLO, DataStore& store, bool alphabetical);
// Page A and the B pages of the first form of a submission file.
PrintJob fileAJob(Globals& GLO, DataStore& store, const std::string& path);
PrintJob fileBJob(Globals& GLO, DataStore& store, const std::string& path);

PrintJob obligorsJob(DataStore& store);               // PrintPoslodavci
PrintJob employeesJob(Globals& GLO, DataStore& store);  // PrintOsiguranici of GLO.Firma
PrintJob codeListJob(CodeList list, DataStore& store);
PrintJob controlsJob(DataStore& store);  // IspisiKontrole, also TEXTSIF.TXT
PrintJob findingsJob(DataStore& store);  // IzvjesceOgreskama

}  // namespace kdm::print
