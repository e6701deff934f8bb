// The printed report of the findings of the last formal check.
//
// The heading names the authorised person of the checked file and its
// first form, as rows 1 and 2 of TBIZLAZ give them (errorReportHeader);
// then every finding of TBIZLAZ1 in the order of ULZ1:KEYVRSTA: record
// number, column label, type, the name the record carries and the first
// 70 characters of the message, and on a second line the characters 71 to
// 140 when they are not blank.
#pragma once

#include <string>
#include <vector>

#include "data/listing.h"
#include "data/record_layer.h"
#include "data/records.h"
#include "platform/report.h"

namespace kdm {

// The line or two lines of one finding in the report.
std::vector<std::string> errorReportLines(const TBIZLAZ1& finding);

// IzvjesceOgreskama. False when the findings cannot be read (reported) or
// the reading was cancelled; a check without findings gives the heading
// alone.
bool IzvjesceOgreskama(DataStore& store, ListingSink& sink, Reporter& out);

}  // namespace kdm
