// A record form from its declaration: prompts and fields declared once,
// bound to a record of the catalogue, laid out with the prompt as each
// field's buddy (its accessible name, its mnemonic from the "&").
//
// A field takes what is typed when the user leaves it: text that code page
// 1250 cannot write is refused as it is typed, a number or date the
// picture cannot read sends the user back, and then the field's leave
// hook runs a check of the core; when that fails the core's message is
// shown and the cursor goes to the field the core names. OK (Enter) takes
// every field, runs the fields' leave checks again and calls the save hook, which calls the core's save with
// the record; the form closes only when it succeeds. Cancel (Esc) closes
// and saves nothing, and so does a form opened to view (no OK button).
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/record_layer.h"
#include "ui/background_run.h"
#include "ui/declarations.h"
#include "ui/list_window.h"
#include "ui/window_reporter.h"

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QStatusBar;

namespace kdm::ui {

enum class FieldKind { Edit, DropList, Radio, Check };

class RecordForm;

// A drop list over a code table: the records of `label` in the order of
// `key`, showing `shown` (and `detail` after it, when given), storing
// `stored` into the form's field.
//
// A list that shows the very values it stores (the codes) takes a typed
// code too: the field shows the code, completed from the list as it is
// typed, and the code's detail beside it (or the field's describe text).
// A code the list does not hold is taken as typed and left to the form's
// checks. `choiceOnly` keeps such a list to choosing (a form with an entry
// of its own for the code).
struct CodeList {
  std::string label, key, shown, stored, detail;
  bool choiceOnly = false;
};

struct FormField {
  QString prompt;          // "&Naziv:"
  std::string field;       // "NAZIV", of the form's record
  std::string picture;     // "s50", "N3_", "D06."
  QString toolTip;
  FieldKind kind = FieldKind::Edit;
  CodeList codes;                                         // DropList over a code table
  // Radio, and a DropList without a code table: text shown, value stored.
  std::vector<std::pair<QString, std::string>> choices;
  std::string checkedValue = "1", uncheckedValue = "0";   // Check
  int page = 0;
  // Consecutive fields with the same group sit in one frame with this title.
  QString group;
  // Placed in the row of the field before it, after its own prompt when
  // it has one; without a prompt its accessible name is `accessibleName`.
  bool sameRow = false;
  QString accessibleName;
  bool readOnly = false;
  // Run on leaving the field with the record as typed so far; false sends
  // the user back (the check reported why and which field).
  std::function<bool(const Record&, Reporter&)> onLeave;
  // Run as the cursor enters the field; what it changes in the record is
  // shown at once (an amount calculated from the others).
  std::function<void(Record&, const RecordForm&)> onEnter;
  // A text shown beside the field (the description of a code), worked out
  // again whenever the form shows the record.
  std::function<QString(const Record&)> describe;
};

// A list inside a form: the records of another file that belong to the
// form's record (the employee rows of an obligor), below the fields or on
// a page of its own. Its range comes from the form's record as typed, and
// is taken again when one of `boundBy` is left or its page is shown.
struct FormList {
  int page = -1;  // -1: below the fields
  ListDecl list;
  std::function<void(const Record& form, Record& bounds)> bounds;
  std::vector<std::string> boundBy;
};

// A button of the form's own beside OK and Cancel ("Kontrola").
struct FormButton {
  QString text, toolTip;
  std::function<void(RecordForm&)> run;
};

struct FormDecl {
  QString title;
  std::string label;
  // A window of a process binds its fields to a record of its own (the
  // year, month and obligor it works on): its fields, kept alive here.
  std::shared_ptr<const LabelDef> local;
  // OK runs the save hook and the form stays open (a process window's
  // "&Obrada obveznika"); Cancel closes it.
  bool stayOpen = false;
  // A progress bar beside the status line, for long runs.
  bool progress = false;
  std::vector<QString> pages;  // tab captions; none: no tabs
  std::vector<FormField> fields;
  QString okText = QStringLiteral("&U redu");
  QString cancelText = QStringLiteral("&Odustani");
  // The frame around the fields of a form without pages; empty for none.
  QString group;
  QString heading;               // above the fields
  QString subheading;            // a line under the heading
  QString noteTitle, note;       // a frame of explanation below them
  // With a topic the form has a help button ("&Upute", or `helpText`)
  // asking for it.
  QString helpText, helpTopic;
  // The window's own topic, for the toolbar's help; empty: helpTopic.
  QString windowHelpTopic;
  std::vector<FormList> lists;
  std::vector<FormButton> buttons;
};

// The record of a process window, from its fields ("GODINA" Short, ...).
std::shared_ptr<const LabelDef> localLabel(std::string name, std::vector<FieldDef> fields);

// Asked before a form opened to delete deletes.
inline constexpr const char* kDeleteQuestion = "Jeste li sigurni da želite obrisati ovaj zapis?";

// What the form was opened for, and how it ended.
enum class Request { View = 0, Insert = 1, Change = 2, Delete = 3 };
enum class Response { None, Completed, Cancelled };

// The frame's toolbar: "Prethodna vrijednost" puts back the value the
// focused field had when the form opened or was last saved, help shows the
// window's topic, and the row buttons go to the list inside the form that
// holds the focus (or its only visible list).
class RecordForm : public QDialog, public ToolbarTarget {
  Q_OBJECT

 public:
  RecordForm(DataStore& store, FormDecl decl, Request request, const Record& record, QWidget* parent = nullptr);

  Request request() const { return request_; }
  Response response() const { return response_; }
  // The record with what was taken from the fields so far.
  const Record& record() const { return record_; }
  // Shows `record` in the fields (after a hook changed it).
  void setRecord(const Record& record);
  WindowReporter& reporter() { return reporter_; }
  // The widget of a field, "POS:NAZIV" or "NAZIV".
  QWidget* fieldWidget(const std::string& field) const { return reporter_.fieldWidget(field); }
  QPushButton* okButton() const;
  QPushButton* helpButton() const { return help_; }
  QString windowHelpTopic() const {
    return decl_.windowHelpTopic.isEmpty() ? decl_.helpTopic : decl_.windowHelpTopic;
  }
  // The text shown beside a field by its describe hook.
  QString description(const std::string& field) const;
  // The lists of the declaration, in its order; their action hooks are the
  // window's to set.
  ListWindow* list(std::size_t i) const { return i < lists_.size() ? lists_[i] : nullptr; }
  // Whether the user typed into the field since the form opened.
  bool typedIn(const std::string& field) const { return typed_.count(field) > 0; }
  // A button of the declaration's own, by its text.
  QPushButton* ownButton(const QString& text) const;

  // Saves the record through the core; true when stored. Without it OK
  // only takes the fields.
  std::function<bool(Record&, Reporter&)> onSave;
  // A field took a new value (a choice in a drop list sets more than its
  // field); the hook may change the record, the form shows it again.
  std::function<void(const std::string& field, Record&)> onChange;

  // Takes every field into the record; false (reported) at the first one
  // that cannot be read.
  bool takeAll();

  bool toolbarAction(ToolbarButton button) override;

  // Runs `work` on a worker thread with its own connection to the store
  // (BackgroundRun): OK and the form's own buttons wait meanwhile, reports
  // show in this form, and closing the form asks first. `done` gets the
  // result on this thread. False when a run is going.
  bool runInBackground(BackgroundRun::Work work, std::function<void(bool succeeded, bool cancelled)> done);
  bool isRunning() const { return run_ && run_->isRunning(); }
  BackgroundRun* backgroundRun() const { return run_; }

 signals:
  void helpRequested(const QString& topic);

 public slots:
  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Bound {
    const FormField* decl;
    int field;
    std::optional<Picture> picture;
    QWidget* widget;
    QLabel* description = nullptr;
    std::vector<std::string> values;  // drop list and radio: stored values by index
    std::vector<QString> details;     // a code list: each code's detail
    bool typedCode = false;           // a code list taking a typed code
  };
  QWidget* build(Bound& b);
  void display(const Bound& b);
  void chosen(const Bound& b);
  void displayField(int field);
  void reboundLists(const std::string& left);
  bool ditto();
  ListWindow* activeList() const;
  bool take(const Bound& b);
  bool leave(Bound& b);

  DataStore& store_;
  FormDecl decl_;
  Request request_;
  Response response_ = Response::None;
  Record record_;
  Record saved_;  // as opened or last saved, for "Prethodna vrijednost"
  std::vector<Bound> bound_;
  QDialogButtonBox* buttons_ = nullptr;
  QPushButton* help_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  std::vector<ListWindow*> lists_;
  BackgroundRun* run_ = nullptr;
  std::vector<QAbstractButton*> waiting_;  // buttons held while a run goes
  std::set<std::string> typed_;
  std::vector<QPushButton*> ownButtons_;
  WindowReporter reporter_;
  bool leaving_ = false;
};

// Spremi of a form with no rule of its own: the record layer inserts,
// changes or deletes, and refuses what its keys refuse in its own words.
bool storeRecord(DataStore& store, Request request, Record& rec, Reporter& out);

// The message for typed text that code page 1250 cannot write.
std::string notEncodableMessage(const QString& character);

}  // namespace kdm::ui
