// The windows of the payroll import: the input check "Kontrola ulaznih
// podataka" with its result window, the error list and the two reviews of
// what the check read, and the forming of forms from a payroll file. They
// are declarations over the list and form machinery; every rule is the
// core's (import/input_check.h, import/payroll_forms.h), and the long runs
// go to a worker thread with a copy of the globals, which come back into
// GLO when the run was not stopped.
#pragma once

#include <QWidget>

#include "app/globals.h"
#include "data/record_layer.h"
#include "import/results.h"
#include "ui/list_window.h"
#include "ui/record_form.h"

namespace kdm::ui {

// kontrolaUlaza "Kontrola ulaznih podataka". With the placeholder MBG of
// the authorised person it says so once shown and leaves its fields empty.
RecordForm* openKontrolaUlaza(DataStore& store, Globals& GLO, QWidget* parent = nullptr);

// NewPreuzmiPodatke "Formiranje obrazaca K-Dm na temelju preuzetih
// podataka".
RecordForm* openNewPreuzmiPodatke(DataStore& store, Globals& GLO, QWidget* parent = nullptr);

// "Izvješće o obavljenoj obradi": the counts and criteria of a run, to be
// read only; deleted when closed, shown by its caller (ui::openSecondary).
RecordForm* openIzvjesce(DataStore& store, const ImportResult& result, QWidget* parent);

// PregledGresaka "Pregled uočenih grešaka", the error list TBGRESKE with
// its form. It deletes itself when closed; a window that starts it shows it
// with ui::openSecondary.
ListWindow* openPregledGresaka(DataStore& store, QWidget* parent = nullptr);

// PregeldPreuzetih "Pregled ispravnih ulaznih podataka" (TBOSIGU2) and
// PregledUlaznogFile "Pregled ulaznih podataka" (TBOSIGU3), with their
// forms UpdateTBOSIGU2 and UpdateTBOSIGU3; opened as the error list is.
ListWindow* openPregeldPreuzetih(DataStore& store, QWidget* parent = nullptr);
ListWindow* openPregledUlaznogFile(DataStore& store, QWidget* parent = nullptr);

// The declarations, for the tests of prompts and texts.
ListDecl pregledGresakaDeclaration();
FormDecl updateGreskaDeclaration(Request request);
ListDecl reviewDeclaration(bool accepted);
FormDecl updateReviewDeclaration(bool accepted, Request request);

}  // namespace kdm::ui
