// Page A of a form and the list of formed forms: NewCitObrazacA shows one
// form, never saved (page A is made by forming), and leads to its page-B
// rows; BrowseTBOBRAZACA lists every form in two orders, opens page A and
// deletes a form with its page-B rows. The rules are the core's
// (forms/page_a.h).
#pragma once

#include <QWidget>

#include "app/globals.h"
#include "data/record_layer.h"
#include "ui/list_window.h"
#include "ui/record_form.h"

namespace kdm::ui {

FormDecl newCitObrazacADeclaration(DataStore& store, Globals& GLO);
ListDecl browseTBOBRAZACADeclaration();

// "Obrazac K-D (stranica A)" on the form GLO.KonVeza; when there is none it
// says so and shows empty values. It deletes itself when closed.
RecordForm* openNewCitObrazacA(DataStore& store, Globals& GLO, QWidget* parent = nullptr);

// "Pregled slanja podataka u Valta": "&Otvori" makes the highlighted form
// the current one and opens its page A, "&Obriši" deletes it with its
// page-B rows after the question.
ListWindow* openBrowseTBOBRAZACA(DataStore& store, Globals& GLO, QWidget* parent = nullptr);

}  // namespace kdm::ui
