// The employee rows of an obligor: the list in the lower half of the
// obligor window and the row form UpdateNewZaposleni, with the person's
// earlier page-B rows on its second tab. The rules are the register's
// (register/employee.h, register/contributions.h).
#pragma once

#include <QWidget>

#include "app/globals.h"
#include "data/record_layer.h"
#include "data/records.h"
#include "ui/list_window.h"
#include "ui/record_form.h"

namespace kdm::ui {

// The rows of the obligor the form around the list shows (its REDBROJ).
FormList employeeRowList();

FormDecl updateNewZaposleniDeclaration(DataStore& store, Globals& GLO, const TBPOSLOD& pos, Request request);

// The row form on `row` ("Dodavanje podataka" for a new row, "Promjena
// podataka" for a change, or deleting it after the question). Entering
// either contribution fills both from the rate table unless the user typed
// that amount; Spremi saves through saveEmployeeRow.
RecordForm* openUpdateNewZaposleni(DataStore& store, Globals& GLO, const TBPOSLOD& pos, Request request,
                                   const Record& row, QWidget* parent = nullptr);

// The actions of the row list of `obligorForm`: Dodaj, Kopiraj, Otvori and
// Obriši open the row form (GLO.Kopiranje says whether the new row is a
// copy), Ispiši says printing comes later; the list is read again after a
// change and moves to the row saved.
void bindEmployeeRows(ListWindow& list, RecordForm& obligorForm, DataStore& store, Globals& GLO);

}  // namespace kdm::ui
