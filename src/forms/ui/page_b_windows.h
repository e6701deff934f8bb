// The windows of page-B rows: UpdateArhivaTBOSIGUR, one row shown and
// never saved (page-B rows are made by forming, not typed).
#pragma once

#include <QWidget>

#include "app/globals.h"
#include "data/record_layer.h"
#include "ui/record_form.h"

namespace kdm::ui {

FormDecl updateArhivaTBOSIGURDeclaration(DataStore& store);

// "Pregled podataka" on the page-B row `row`, to look at only. The
// identifier's last four characters are shown and kept in GLO.IdNastavak.
RecordForm* openUpdateArhivaTBOSIGUR(DataStore& store, Globals& GLO, const Record& row, QWidget* parent = nullptr);

}  // namespace kdm::ui
