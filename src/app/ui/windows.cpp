/*
 * Registers the windows of every subsystem with the frame by calling each subsystem's registration
 * function in turn.
 */
#include "app/ui/windows.h"

namespace kdm {

void registerAllWindows(MainFrame& frame) {
  registerRegisterWindows(frame);
  registerCodeTableWindows(frame);
  registerControlWindows(frame);
  registerAppWindows(frame);
  registerTransferWindows(frame);
  registerFormWindows(frame);
  registerImportWindows(frame);
  registerSubmissionWindows(frame);
}

}  // namespace kdm
