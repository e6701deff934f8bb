// The collective list of forms joined into one file (TBTMPDAT): its list
// BrowseFileovi with the form UpdateTBTMPDAT, and "&Odredi zbirni HASH" of
// the windows that form submission files.
#pragma once

#include "app/globals.h"
#include "data/record_layer.h"
#include "ui/list_window.h"
#include "ui/record_form.h"

namespace kdm::ui {

ListDecl browseFileoviDeclaration();
FormDecl updateTBTMPDATDeclaration(Request request);

// BrowseFileovi over TBTMPDAT, with UpdateTBTMPDAT behind its buttons; it
// deletes itself when closed, and its caller shows it (ui::openSecondary).
ListWindow* openBrowseFileovi(DataStore& store, Globals& GLO, QWidget* parent);

// "&Odredi zbirni HASH" of `form` (the forming or the take-over window):
// runs the collective-file procedure on the form's background run with a
// copy of GLO, copies GLO back when it ends, and opens KopiranjeHASH when
// GLO.Status is 2.
void formCollectiveFileFrom(RecordForm& form, DataStore& store, Globals& GLO);

}  // namespace kdm::ui
