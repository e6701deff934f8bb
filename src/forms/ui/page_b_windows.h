// The windows of page-B rows: BrowseObrazacB, the rows of one form in
// both orders, and UpdateArhivaTBOSIGUR, one row shown and never saved
// (page-B rows are made by forming, not typed).
#pragma once

#include <QWidget>

#include "app/globals.h"
#include "data/record_layer.h"
#include "data/records.h"
#include "ui/list_window.h"
#include "ui/record_form.h"

namespace kdm::ui {

ListDecl browseObrazacBDeclaration();

// "IV. PODACI PO OSIGURANICIMA": the page-B rows of the form `a` (the
// page A shown), by MBG or by name; "&Otvori" shows the highlighted row.
// It deletes itself when closed; its caller shows it (ui::openSecondary).
ListWindow* openBrowseObrazacB(DataStore& store, Globals& GLO, const TBOBRAZA& a, QWidget* parent = nullptr);

FormDecl updateArhivaTBOSIGURDeclaration(DataStore& store);

// "Pregled podataka" on the page-B row `row`, to look at only. The
// identifier's last four characters are shown and kept in GLO.IdNastavak.
RecordForm* openUpdateArhivaTBOSIGUR(DataStore& store, Globals& GLO, const Record& row, QWidget* parent = nullptr);

}  // namespace kdm::ui
