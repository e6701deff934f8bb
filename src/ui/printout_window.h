// A printout started from a window: the progress window ("Progress...",
// with "Cancel") while its data is read, then the print preview, from which
// the user prints on the printer chosen in the printer setup or saves a
// PDF. Cancel stops the reading and nothing is shown or left behind. The
// preview is a window of its own: the others stay usable meanwhile.
#pragma once

#include <QPrinter>
#include <QWidget>

#include <functional>

#include "print/print_job.h"
#include "ui/window_reporter.h"

namespace kdm::ui {

// The printer every preview prints on and the printer setup chooses.
QPrinter& sharedPrinter();

// Reads `job` under the progress window and opens its preview; the job's
// messages are shown by `shown`. False when the reading failed or was
// cancelled.
bool showPrintout(QWidget* parent, const print::PrintJob& job, WindowReporter& shown);

// Tests take the read job here in place of the preview.
using PreviewHook = std::function<void(const print::PrintJob& read)>;
void setPreviewHook(PreviewHook hook);

}  // namespace kdm::ui
