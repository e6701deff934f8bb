// The copy windows: after forming, the submission file is offered for
// copying to the medium delivered to VALTA. Three windows with the caption
// "Upozorenje", four lines of text and the destination, preset to
// VALTA.RM0 on the first removable medium (else the home directory).
#pragma once

#include <QDialog>

#include "app/globals.h"
#include "data/record_layer.h"
#include "platform/report.h"
#include "ui/record_form.h"

namespace kdm::ui {

// KopiranjeDatoteke after an obligor was processed, KopiranjeHASH after the
// collective file was formed, KopiDat for "Prijepis file-a".
enum class CopyKind { AfterObligor, AfterCollective, Again };

FormDecl copyWindowDeclaration(CopyKind kind, const std::string& file);

// Opens the copy window of `kind` for GLO.ImeDatoteke from `parent`, which
// waits for it (ui::openSecondary), and returns it; it deletes itself when
// closed.
QDialog* openCopyWindow(CopyKind kind, DataStore& store, Globals& GLO, QWidget* parent);

// "Prijepis file-a": KopiDat when the file GLO.ImeDatoteke exists; otherwise
// the message "File: " + name + " nije pronađen" through `out`, and nullptr.
QDialog* copyAgain(DataStore& store, Globals& GLO, Reporter& out, QWidget* parent);

}  // namespace kdm::ui
