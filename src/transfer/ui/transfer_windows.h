// The data-transfer windows: ExportDatoteka, ImportDatoteka with the
// question PitanjeDaNe, and PreuzmiZaposlene. Their work is the core's
// (transfer/transfer.h), run in the background.
#pragma once

#include "app/globals.h"
#include "data/record_layer.h"
#include "ui/record_form.h"

namespace kdm::ui {

FormDecl exportDatotekaDeclaration();
FormDecl importDatotekaDeclaration();
FormDecl preuzmiZaposleneDeclaration();

RecordForm* openExportDatoteka(DataStore& store, QWidget* parent = nullptr);
RecordForm* openImportDatoteka(DataStore& store, QWidget* parent = nullptr);
RecordForm* openPreuzmiZaposlene(DataStore& store, QWidget* parent = nullptr);

// PitanjeDaNe: "Upozorenje", the question, "DA" and "Odustani"; true for DA.
bool askPitanjeDaNe(WindowReporter& out);

}  // namespace kdm::ui
