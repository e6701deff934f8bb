/*
 * Shows what the core reports inside one window. Messages and Yes/No questions open as modal boxes
 * parented to the window's top-level widget, unless a hook takes them. Status text goes to the
 * status bar or label that is set, progress is scaled into a progress bar, and focus goes to a
 * widget registered under a field name. Both hooks are function-local statics shared by every
 * reporter, so a hook affects all windows until it is cleared with an empty function.
 */
#include "ui/window_reporter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QProgressBar>
#include <QStatusBar>

#include "platform/text.h"

namespace kdm::ui {
namespace {
// Built on first use and lives for the whole program.
WindowReporter::MessageHook& hookSlot() {
  static WindowReporter::MessageHook hook;
  return hook;
}
WindowReporter::QuestionHook& questionSlot() {
  static WindowReporter::QuestionHook hook;
  return hook;
}
}  // namespace

void WindowReporter::setQuestionHook(QuestionHook hook) { questionSlot() = std::move(hook); }
void WindowReporter::setMessageHook(MessageHook hook) { hookSlot() = std::move(hook); }

bool WindowReporter::ask(const QString& question, const QString& title, const QString& yes, const QString& no) {
  if (questionSlot()) return questionSlot()(window_, question);
  // window_ is a QPointer; once the window is gone the box has no parent and no title unless one
  // is given.
  QWidget* parent = window_ ? window_->window() : nullptr;
  QMessageBox box(QMessageBox::Question, !title.isEmpty() ? title : parent ? parent->windowTitle() : QString(),
                  question, QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(yes);
  box.button(QMessageBox::No)->setText(no);
  // No is the default, so pressing Enter does not confirm.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void WindowReporter::message(const std::string& text) {
  QString t = QString::fromStdString(text);
  if (hookSlot()) {
    hookSlot()(window_, t);
    return;
  }
  QWidget* parent = window_ ? window_->window() : nullptr;
  QMessageBox box(QMessageBox::Information, parent ? parent->windowTitle() : QString(), t, QMessageBox::Ok, parent);
  box.exec();
}

void WindowReporter::status(const std::string& text) {
  QString t = QString::fromStdString(text);
  // Both a bar and a label may be set; each gets the text.
  if (statusBar_) statusBar_->showMessage(t);
  if (statusLabel_) statusLabel_->setText(t);
}

void WindowReporter::progress(std::int64_t done, std::int64_t total) {
  if (!progress_) return;
  // QProgressBar holds ints; scale large totals down.
  int shift = 0;
  while ((total >> shift) > 1'000'000'000) ++shift;
  progress_->setRange(0, static_cast<int>(total >> shift));
  progress_->setValue(static_cast<int>(done >> shift));
  // The bar is hidden when the total is 0 or the work is finished.
  progress_->setVisible(total > 0 && done < total);
}

void WindowReporter::focus(const std::string& field) {
  if (QWidget* w = fieldWidget(field)) w->setFocus(Qt::OtherFocusReason);
}

void WindowReporter::beep() { QApplication::beep(); }

std::string WindowReporter::fieldKey(const std::string& field) {
  // "APL:MB01" and "mb01" both give the key "MB01".
  auto colon = field.find(':');
  return upper(colon == std::string::npos ? field : field.substr(colon + 1));
}

// A field shown twice (a name list and its code) is the first widget.
void WindowReporter::registerField(const std::string& field, QWidget* widget) { fields_.emplace(fieldKey(field), widget); }

// Returns nullptr for an unregistered name, or when the widget has been destroyed and the QPointer
// has turned null.
QWidget* WindowReporter::fieldWidget(const std::string& field) const {
  auto it = fields_.find(fieldKey(field));
  return it == fields_.end() ? nullptr : it->second.data();
}

}  // namespace kdm::ui
