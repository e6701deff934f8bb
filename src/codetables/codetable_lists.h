// The printed lists of the code tables.
//
// Each list reads its table in the order of a key (the municipalities also
// in the order the records lie in the table) and hands a ListingSink one
// entry per record, laid out in the columns of the display pictures. The
// long descriptions of the four description tables are wrapped at word
// boundaries into a column of 70 characters, so a record may take more
// than one line.
#pragma once

#include <optional>
#include <string_view>

#include "data/listing.h"
#include "data/record_layer.h"
#include "platform/report.h"

namespace kdm {

// "ŠIFARNIK - VRSTE OBVEZNIKA", by VOB:KEYSIFRA.
bool PrintVrsteObveznika(DataStore& store, ListingSink& sink, Reporter& out);
// "ŠIFARNIK - VRSTE OBRAČUNA ISPRAVKA", by VUP:KEYSIFRA.
bool PrintVrsteUplata(DataStore& store, ListingSink& sink, Reporter& out);
// "ŠIFARNIK - OSNOV OSIGURANJA", by TBO:KEYSIFRA.
bool PrintOsnovOsiguranja(DataStore& store, ListingSink& sink, Reporter& out);
// "ŠIFARNIK - STAŽ S UVEĆANIM TRAJANJEM", by STA:KEYSIFRA.
bool PrintStaza(DataStore& store, ListingSink& sink, Reporter& out);
// "OBRAČUNSKI KEFICIJENTI": the four codes and the membership of each rate
// record, then its four rates, by STO1:KEYOSNOV.
bool PrintObracunskiKoeficijenti(DataStore& store, ListingSink& sink, Reporter& out);
// "ŠIFARNIK - OPĆINE I GRADOVI" by OPC:KEYREDB, in the table's own order
// (as the records were stored), and by OPC:KEYNAZIV.
bool PrintOpcine1(DataStore& store, ListingSink& sink, Reporter& out);
bool PrintOpcine2(DataStore& store, ListingSink& sink, Reporter& out);
bool PrintOpcine3(DataStore& store, ListingSink& sink, Reporter& out);

enum class CodeList {
  VrsteObveznika,
  VrsteUplata,
  OsnovOsiguranja,
  Staza,
  ObracunskiKoeficijenti,
  Opcine1,
  Opcine2,
  Opcine3,
};

// Every list above by its name. False when the table cannot be read
// (reported) or the reading was cancelled.
bool printCodeList(CodeList which, DataStore& store, ListingSink& sink, Reporter& out);

// The list of a table label (TBVRSOBV, TBVRSUPL, TBOSNOBR, TBOZNSTA,
// TBSTOPE, TBOPCINE; letter case ignored) in an order: "number" (or none)
// is the order of each table's code or number; TBOPCINE also has "file"
// (the table's own order) and "name". Nothing for another table or order.
std::optional<CodeList> codeListFor(std::string_view table, std::string_view order = {});

}  // namespace kdm
