/*
 * Collects a print job behind a window-modal progress dialog, then shows the result in a non-modal
 * print preview, or passes it to an installed hook instead. ProgressReporter forwards messages and
 * status to the window's reporter and turns progress into a percentage. It also turns the event
 * loop now and then, so the dialog's Cancel is noticed by the collectJob callback. Every preview
 * paints through the one sharedPrinter.
 */
#include "ui/printout_window.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QProgressDialog>

#include <memory>

namespace kdm::ui {
namespace {

// A function-local static, so the hook lasts for the whole program; an empty hook means the
// preview is shown.
PreviewHook& previewHook() {
  static PreviewHook hook;
  return hook;
}

// The job's reports: messages in the window's boxes, progress in the
// progress window, whose events keep turning meanwhile.
class ProgressReporter : public Reporter {
 public:
  ProgressReporter(QProgressDialog& dialog, WindowReporter& shown) : dialog_(dialog), shown_(shown) {}
  void message(const std::string& text) override { shown_.message(text); }
  void status(const std::string& text) override { shown_.status(text); }
  void progress(std::int64_t done, std::int64_t total) override {
    if (total > 0) {
      dialog_.setMaximum(100);
      // Capped at 99, because QProgressDialog by default resets when the value reaches its
      // maximum. The dialog stays up until reset() below. For example, 150 of 200 gives 75.
      dialog_.setValue(static_cast<int>(std::min<std::int64_t>(99, done * 100 / total)));
    } else if (dialog_.maximum() != 0) {
      // An unknown total switches the dialog to a busy indicator, set only once.
      dialog_.setRange(0, 0);
    }
    // Events are turned on every 64th call, so Cancel clicks are seen without slowing each step.
    if (++calls_ % 64 == 0) QApplication::processEvents();
  }

 private:
  QProgressDialog& dialog_;
  WindowReporter& shown_;
  std::int64_t calls_ = 0;
};

}  // namespace

QPrinter& sharedPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

void setPreviewHook(PreviewHook hook) { previewHook() = std::move(hook); }

bool showPrintout(QWidget* parent, const print::PrintJob& job, WindowReporter& shown) {
  QProgressDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Progress..."));
  dialog.setLabelText(job.title);
  dialog.setCancelButtonText(QStringLiteral("Cancel"));
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setMinimumDuration(300);
  dialog.setRange(0, 100);
  dialog.setValue(0);
  ProgressReporter out(dialog, shown);
  std::optional<print::PrintJob> read;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    read = print::collectJob(job, out, [&dialog] { return !dialog.wasCanceled(); });
    QApplication::restoreOverrideCursor();
  }
  dialog.reset();
  if (!read) return false;

  // An installed hook takes the collected job in place of the preview dialog.
  if (previewHook()) {
    previewHook()(*read);
    return true;
  }
  // The shared pointer held by the paint lambda keeps the job alive until the self-deleting
  // preview is gone.
  auto kept = std::make_shared<print::PrintJob>(std::move(*read));
  auto* preview = new QPrintPreviewDialog(&sharedPrinter(), parent, Qt::Window);
  preview->setAttribute(Qt::WA_DeleteOnClose);
  preview->setWindowTitle(job.title);
  // The data is read: painting it again reports nothing.
  QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview, [kept](QPrinter* printer) {
    CollectingReporter none;
    print::paintJob(*kept, *printer, none);
  });
  preview->setWindowModality(Qt::NonModal);
  preview->resize(900, 800);
  preview->show();
  return true;
}

}  // namespace kdm::ui
