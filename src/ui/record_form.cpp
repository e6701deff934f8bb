/*
 * Builds a Qt dialog from a FormDecl and moves values in both directions between its widgets and
 * one Record. The constructor lays out tabs, frames and rows, calls build for each declared field
 * and then display to fill every widget from record_. Each Bound pairs one declared field with its
 * widget, its record field index and its stored values; build, display and take all share it.
 * Focus events reach eventFilter, which runs onEnter on entry and, on leaving, leave: take, the
 * onChange hook, the onLeave check, a redisplay and the rebinding of the inner lists. accept
 * repeats take and the checks for every field before onSave; runInBackground holds the buttons
 * until its run finishes.
 */
#include "ui/record_form.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

#include "platform/cp1250.h"
#include "platform/text.h"

namespace kdm::ui {

// The chained assignment moves the name into table first, then copies it into prefix and label, so
// all three end up holding the same name.
std::shared_ptr<const LabelDef> localLabel(std::string name, std::vector<FieldDef> fields) {
  auto def = std::make_shared<LabelDef>();
  def->label = def->prefix = def->table = std::move(name);
  def->kind = FileKind::Text;
  def->neverCreated = true;
  def->fields = std::move(fields);
  return def;
}

// open runs first and a failure there skips the request, so one message covers both failures; View
// opens the file and returns true with nothing changed.
bool storeRecord(DataStore& store, Request request, Record& rec, Reporter& out) {
  RecordFile file(store, rec.def());
  Error e = file.open();
  if (!e) {
    switch (request) {
      case Request::Insert: e = file.insert(rec); break;
      case Request::Change: e = file.update(rec); break;
      case Request::Delete: e = file.remove(rec); break;
      case Request::View: break;
    }
  }
  if (e) {
    out.message(e.text);
    return false;
  }
  return true;
}

// toStdString gives the character as UTF-8, the same encoding as the rest of the message.
std::string notEncodableMessage(const QString& character) {
  return "Znak \"" + character.toStdString() + "\" ne može se zapisati (nije u kodnoj stranici 1250)";
}

namespace {

// Refuses, as it is typed, text that code page 1250 cannot write, and
// says so on the window's status line.
class Cp1250Validator : public QValidator {
 public:
  Cp1250Validator(Reporter& out, QObject* parent) : QValidator(parent), out_(out) {}
  // The whole input is judged on every edit, and the first bad character rejects it; Invalid makes
  // the line edit refuse the keystroke, so the earlier text stays. Characters below 0x20 (a pasted
  // tab, for example) are refused too, and half of a surrogate pair is reported as "?" because it
  // cannot be shown alone.
  State validate(QString& input, int&) const override {
    for (QChar c : input) {
      if (c.isSurrogate() || cp1250Byte(c.unicode()) < 0 || c.unicode() < 0x20) {
        out_.beep();
        out_.status(notEncodableMessage(c.isSurrogate() ? QStringLiteral("?") : QString(c)));
        return Invalid;
      }
    }
    return Acceptable;
  }

 private:
  Reporter& out_;
};

// "&Naziv:" becomes "Naziv:": every ampersand goes, and trimmed removes only surrounding
// whitespace, so the colon stays.
QString plain(const QString& prompt) {
  QString s = prompt;
  return s.remove(QLatin1Char('&')).trimmed();
}

void setName(QWidget* w, const QString& name) {
  w->setAccessibleName(name);
  // Assistive technology follows a typed code list into its line edit.
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
    combo->lineEdit()->setAccessibleName(name);
}

// The rows of a drop list: the text the open list shows, and the code
// that a code list's field shows, completes and takes (an editable combo
// box asks for the edit role).
class DropListRows : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  void add(QString shown, QString code) { rows_.emplace_back(std::move(shown), std::move(code)); }
  // A flat list: only the invisible root has rows.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  // With a code table that has details, a row shows "01  detail" but gives "01" for the edit role,
  // so an editable combo's line edit and completer deal only in the code.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& [shown, code] = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) return shown;
    if (role == Qt::EditRole) return code;
    return {};
  }

 private:
  std::vector<std::pair<QString, QString>> rows_;
};

}  // namespace

// saved_ starts as the opened record so that ditto can restore from it before any save.
RecordForm::RecordForm(DataStore& store, FormDecl decl, Request request, const Record& record, QWidget* parent)
    : QDialog(parent), store_(store), decl_(std::move(decl)), request_(request), record_(record), saved_(record), reporter_(this) {
  setWindowTitle(decl_.title);
  auto* layout = new QVBoxLayout(this);
  if (!decl_.heading.isEmpty()) {
    auto* heading = new QLabel(decl_.heading, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
  }
  if (!decl_.subheading.isEmpty()) {
    auto* line = new QLabel(decl_.subheading, this);
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
  }
  std::vector<QFormLayout*> pages;
  QTabWidget* tabs = nullptr;
  if (!decl_.pages.empty()) {
    tabs = new QTabWidget(this);
    layout->addWidget(tabs);
  }
  // With no pages declared a single form is still made, so pages always has at least one entry for
  // the placement below.
  for (std::size_t p = 0; p < std::max<std::size_t>(1, decl_.pages.size()); ++p) {
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    if (tabs) {
      auto* page = new QWidget(tabs);
      page->setLayout(form);
      tabs->addTab(page, decl_.pages[p]);
    } else if (!decl_.group.isEmpty()) {
      auto* box = new QGroupBox(decl_.group, this);
      box->setLayout(form);
      layout->addWidget(box);
    } else {
      layout->addLayout(form);
    }
    pages.push_back(form);
  }

  // The lambdas made in build capture references to elements of bound_; reserving the full count
  // means emplace_back never reallocates, so those references stay valid.
  bound_.reserve(decl_.fields.size());
  QHBoxLayout* row = nullptr;
  QFormLayout* groupForm = nullptr;
  const FormField* previous = nullptr;
  for (const FormField& f : decl_.fields) {
    Bound& b = bound_.emplace_back();
    b.decl = &f;
    // A negative index leaves the widget unbound: display then sets only its description, and take
    // returns true without touching the record.
    b.field = record_.def().fieldIndex(f.field);
    if (!f.picture.empty()) b.picture = parsePicture(f.picture);
    QWidget* w = build(b);
    b.widget = w;
    // Registering by field name lets reporter_.focus move the cursor to this widget when a check
    // names the field.
    reporter_.registerField(f.field, w);
    w->setToolTip(f.toolTip);
    w->installEventFilter(this);
    // A page beyond the last goes onto the last page; without tabs every field lands on the one
    // form.
    QFormLayout* form = pages[std::min<std::size_t>(static_cast<std::size_t>(f.page), pages.size() - 1)];
    // A new frame starts when the group name or the page changes, or when no frame is open; fields
    // A, B in group "X", C in no group and D in "X" give two frames, since C closes the first.
    if (f.group.isEmpty()) {
      groupForm = nullptr;
    } else if (!groupForm || !previous || previous->group != f.group || previous->page != f.page) {
      auto* box = new QGroupBox(f.group, this);
      groupForm = new QFormLayout(box);
      groupForm->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      groupForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
      form->addRow(box);
    }
    if (groupForm) form = groupForm;
    previous = &f;
    // A sameRow field with no row before it falls through and starts a row of its own.
    if (f.sameRow && row) {
      int at = row->count() - 1;  // before the stretch
      if (f.prompt.isEmpty()) {
        setName(w, f.accessibleName);
      } else {
        auto* label = new QLabel(f.prompt, this);
        label->setBuddy(w);
        setName(w, plain(f.prompt));
        row->insertWidget(at++, label);
      }
      row->insertWidget(at, w);
      continue;
    }
    row = new QHBoxLayout;
    row->addWidget(w);
    // A description label is made for a describe hook, or for a typed code list with details,
    // whose codes need their text shown beside the field.
    if (f.describe || (b.typedCode && !f.codes.detail.empty())) {
      b.description = new QLabel(this);
      // A code's details set the width, a long one wraps at about 60 characters.
      const QFontMetrics fm = fontMetrics();
      int width = fm.horizontalAdvance(QString(30, QLatin1Char('x')));
      if (!f.describe)
        for (const QString& detail : b.details)
          width = std::max(width, std::min(fm.horizontalAdvance(detail), fm.averageCharWidth() * 60));
      b.description->setMinimumWidth(width);
      b.description->setWordWrap(true);
      row->addWidget(b.description);
    }
    row->addStretch(1);
    // A check box or radio group shows its own prompt, so the row goes in without a separate
    // label.
    if (f.kind == FieldKind::Check || f.kind == FieldKind::Radio) {
      form->addRow(row);  // the box or group carries its own text
    } else {
      auto* label = new QLabel(f.prompt, this);
      label->setBuddy(w);
      setName(w, plain(f.prompt));
      form->addRow(label, row);
    }
  }

  for (const FormList& l : decl_.lists) {
    ListDecl list = l.list;
    // The declared bounds callback receives record_ at the moment the list asks, so the range
    // follows what has been typed, not the record as opened.
    list.bounds = [this, bounds = l.bounds](Record& b) { bounds(record_, b); };
    auto* w = new ListWindow(store_, std::move(list), this);
    lists_.push_back(w);
    // A page outside the declared pages puts the list below the fields, where it gets the stretch.
    if (l.page >= 0 && l.page < static_cast<int>(pages.size()))
      pages[static_cast<std::size_t>(l.page)]->addRow(w);
    else
      layout->addWidget(w, 1);
  }
  if (tabs)
    connect(tabs, &QTabWidget::currentChanged, this, [this](int page) {
      // lists_ and decl_.lists are filled in the same order, so index i names the same list in
      // both.
      for (std::size_t i = 0; i < lists_.size(); ++i)
        if (decl_.lists[i].page == page) lists_[i]->rebound();
    });

  if (!decl_.note.isEmpty()) {
    auto* box = new QGroupBox(decl_.noteTitle, this);
    auto* text = new QLabel(decl_.note, box);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(box))->addWidget(text);
    layout->addWidget(box);
  }

  // The status bar goes to the reporter first, so validators and checks can write to it from the
  // moment the form is shown.
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  reporter_.setStatusLine(statusBar_);
  if (decl_.progress) {
    auto* bar = new QProgressBar(statusBar_);
    bar->setMaximumWidth(240);
    // The bar stays hidden until the reporter shows progress.
    bar->setVisible(false);
    statusBar_->addPermanentWidget(bar);
    reporter_.setProgressBar(bar);
  }
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->button(QDialogButtonBox::Ok)->setText(decl_.okText);
  buttons_->button(QDialogButtonBox::Cancel)->setText(decl_.cancelText);
  buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
  if (!decl_.helpTopic.isEmpty()) {
    help_ = buttons_->addButton(decl_.helpText.isEmpty() ? QStringLiteral("&Upute") : decl_.helpText,
                                QDialogButtonBox::HelpRole);
    // Without auto-default, Enter in a field still goes to OK rather than to the button last
    // focused.
    help_->setAutoDefault(false);
    connect(help_, &QPushButton::clicked, this, [this] { emit helpRequested(decl_.helpTopic); });
  }
  for (const FormButton& own : decl_.buttons) {
    QPushButton* b = buttons_->addButton(own.text, QDialogButtonBox::ActionRole);
    b->setToolTip(own.toolTip);
    b->setAutoDefault(false);
    ownButtons_.push_back(b);
    connect(b, &QPushButton::clicked, this, [this, run = own.run] { run(*this); });
  }
  // After every button is added: the box shows its buttons as it lays them out.
  buttons_->button(QDialogButtonBox::Ok)->setVisible(request_ != Request::View);
  connect(buttons_, &QDialogButtonBox::accepted, this, &RecordForm::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &RecordForm::reject);
  layout->addWidget(buttons_);
  layout->addWidget(statusBar_);

  // Every widget is filled only after all are built, since display of one field may read values
  // taken by others.
  for (const Bound& b : bound_) display(b);
  if (request_ == Request::View || request_ == Request::Delete)
    for (const Bound& b : bound_) b.widget->setEnabled(false);
}

QPushButton* RecordForm::okButton() const { return buttons_->button(QDialogButtonBox::Ok); }

// The comparison includes any "&" in the text, so callers pass the text exactly as declared.
QPushButton* RecordForm::ownButton(const QString& text) const {
  for (QPushButton* b : ownButtons_)
    if (b->text() == text) return b;
  return nullptr;
}

QWidget* RecordForm::build(Bound& b) {
  const FormField& f = *b.decl;
  const QFontMetrics fm(font());
  switch (f.kind) {
    case FieldKind::Edit: {
      auto* edit = new QLineEdit(this);
      // The width comes from the picture, else 20 characters, and is capped by the record field's
      // width for text fields; only text fields get the code page validator.
      int chars = b.picture ? b.picture->width : 20;
      if (b.field >= 0 && record_.def().fields[b.field].isText()) {
        chars = std::min(chars, record_.def().fields[b.field].width);
        edit->setMaxLength(chars);
        edit->setValidator(new Cp1250Validator(reporter_, edit));
      }
      if (b.picture && b.picture->kind == Picture::Kind::Number) edit->setAlignment(Qt::AlignRight);
      // For chars 10, the minimum is three quarters of the width of ten "M"s plus 12 pixels; chars
      // is clamped to 2..50 first.
      edit->setMinimumWidth(fm.horizontalAdvance(QString(std::clamp(chars, 2, 50), QLatin1Char('M'))) * 3 / 4 + 12);
      edit->setReadOnly(f.readOnly);
      // textEdited fires only for the user's edits, not for setText in display, so typed_ records
      // real typing.
      connect(edit, &QLineEdit::textEdited, this, [this, field = f.field] { typed_.insert(field); });
      return edit;
    }
    case FieldKind::DropList: {
      auto* combo = new QComboBox(this);
      auto* rows = new DropListRows(combo);
      int widest = 0;
      // Each row's stored value is pushed into b.values at the same index as the row, which
      // display and take rely on.
      const auto add = [&](const QString& shown, const QString& code, std::string stored) {
        rows->add(shown, code);
        b.values.push_back(std::move(stored));
        widest = std::max(widest, fm.horizontalAdvance(shown));
      };
      if (f.codes.label.empty()) {
        for (const auto& [shown, stored] : f.choices) add(shown, shown, stored);
      } else {
        RecordFile codes(store_, f.codes.label);
        // When the table cannot be opened or positioned on its key, the list stays empty.
        if (!codes.open() && !codes.set(f.codes.key)) {
          const int shown = codes.def().fieldIndex(f.codes.shown), stored = codes.def().fieldIndex(f.codes.stored);
          const int detail = f.codes.detail.empty() ? -1 : codes.def().fieldIndex(f.codes.detail);
          Record r;
          // The loop ends at once if either the shown or the stored field is missing from the
          // table.
          while (shown >= 0 && stored >= 0 && !codes.next(r)) {
            const QString code = QString::fromStdString(r.format(shown));
            const QString more = detail >= 0 ? QString::fromStdString(r.format(detail)) : QString();
            add(detail >= 0 ? code + QStringLiteral("  ") + more : code, code, r.format(stored));
            b.details.push_back(more);
          }
        }
      }
      combo->setModel(rows);
      combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      // Only a list whose shown and stored fields are the same takes typed codes, since what is
      // typed must also be what is stored.
      b.typedCode = !f.codes.label.empty() && f.codes.shown == f.codes.stored && !f.codes.choiceOnly && !f.readOnly;
      if (b.typedCode) {
        int chars = b.picture ? b.picture->width : 10;
        if (b.field >= 0 && record_.def().fields[b.field].isText())
          chars = std::min(chars, record_.def().fields[b.field].width);
        combo->setEditable(true);
        // What is typed is taken on leaving the field, never added to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setMaxLength(chars);
        combo->setValidator(new Cp1250Validator(reporter_, combo));
        // At least three characters wide, even for a one-character code.
        combo->setMinimumContentsLength(std::max(chars, 3));
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, field = f.field] { typed_.insert(field); });
      } else {
        // Long descriptions do not widen the form; the open list shows them whole.
        combo->setMinimumContentsLength(std::clamp(b.picture ? b.picture->width : 30, 30, 45));
      }
      // The popup is widened to the longest row plus 40 pixels, at most 900, so long descriptions
      // show whole there.
      combo->view()->setMinimumWidth(std::min(widest + 40, 900));
      // activated fires only on a user's choice; take stores it, and chosen runs onChange and
      // redisplays every field.
      connect(combo, &QComboBox::activated, this, [this, &b] {
        if (take(b)) chosen(b);
      });
      return combo;
    }
    case FieldKind::Radio: {
      auto* group = new QGroupBox(f.prompt, this);
      group->setAccessibleName(plain(f.prompt));
      auto* box = new QHBoxLayout(group);
      auto* buttons = new QButtonGroup(group);
      for (std::size_t i = 0; i < f.choices.size(); ++i) {
        auto* radio = new QRadioButton(f.choices[i].first, group);
        // The button id equals the choice's index, which take uses to read b.values.
        buttons->addButton(radio, static_cast<int>(i));
        box->addWidget(radio);
        b.values.push_back(f.choices[i].second);
      }
      // A choice counts at once, by mouse or arrow keys, as a drop list's.
      connect(buttons, &QButtonGroup::idToggled, this, [this, &b](int, bool checked) {
        // idToggled fires for the button being unchecked as well; only the newly checked one is
        // taken. Unlike a drop list's choice, the form is not redisplayed here.
        if (!checked || !take(b)) return;
        if (onChange) onChange(b.decl->field, record_);
      });
      return group;
    }
    case FieldKind::Check: return new QCheckBox(f.prompt, this);
  }
  return nullptr;
}

void RecordForm::setRecord(const Record& record) {
  record_ = record;
  for (const Bound& b : bound_) display(b);
}

QString RecordForm::description(const std::string& field) const {
  for (const Bound& b : bound_)
    if (b.decl->field == field && b.description) return b.description->text();
  return {};
}

void RecordForm::chosen(const Bound& b) {
  if (onChange) onChange(b.decl->field, record_);
  for (const Bound& o : bound_) display(o);
}

// The formatted value is compared with each declared value after trimming its right side: a value
// declared ">0  " matches the record's ">0".
void RecordForm::display(const Bound& b) {
  const std::string value = b.field >= 0 ? record_.format(b.field) : std::string();
  // The record keeps text without its trailing blanks; a drop list's value
  // may be declared with them (">0  ").
  const auto it = std::find_if(b.values.begin(), b.values.end(),
                               [&](const std::string& v) { return trimRight(v) == value; });
  const int at = it == b.values.end() ? -1 : static_cast<int>(it - b.values.begin());
  if (b.description) {
    QString text;
    // A describe hook takes precedence over a code's detail; with neither, the label is cleared.
    if (b.decl->describe)
      text = b.decl->describe(record_);
    else if (at >= 0 && static_cast<std::size_t>(at) < b.details.size())
      text = b.details[static_cast<std::size_t>(at)];
    b.description->setText(text);
  }
  if (b.field < 0) return;
  switch (b.decl->kind) {
    case FieldKind::Edit: {
      auto* edit = static_cast<QLineEdit*>(b.widget);
      if (b.picture && b.picture->kind != Picture::Kind::Text)
        edit->setText(formatField(record_, b.field, b.picture));
      else
        edit->setText(QString::fromStdString(value));
      break;
    }
    case FieldKind::DropList: {
      auto* combo = static_cast<QComboBox*>(b.widget);
      // An index of -1 clears the selection when the value is not in the list.
      combo->setCurrentIndex(at);
      // A typed code the list does not hold stays in the field as typed.
      if (at < 0 && combo->lineEdit()) combo->lineEdit()->setText(QString::fromStdString(value));
      break;
    }
    case FieldKind::Radio: {
      auto* group = b.widget->findChild<QButtonGroup*>();
      // Radio values are compared untrimmed; when none matches, the previous check is left as it
      // was.
      auto it = std::find(b.values.begin(), b.values.end(), value);
      if (it != b.values.end()) group->button(static_cast<int>(it - b.values.begin()))->setChecked(true);
      break;
    }
    case FieldKind::Check:
      static_cast<QCheckBox*>(b.widget)->setChecked(value == b.decl->checkedValue);
      break;
  }
}

// Unbound and read-only fields count as taken and leave the record unchanged.
bool RecordForm::take(const Bound& b) {
  if (b.field < 0 || b.decl->readOnly) return true;
  const FieldDef& def = record_.def().fields[b.field];
  std::string text;
  switch (b.decl->kind) {
    case FieldKind::Edit: {
      QString typed = static_cast<QLineEdit*>(b.widget)->text();
      // The text goes straight to record_.parse when there is no picture, a text picture, or a
      // text record field.
      if (!b.picture || b.picture->kind == Picture::Kind::Text || def.isText()) {
        text = typed.toStdString();
        break;
      }
      // A date is set directly and returns at once, so record_.parse never sees it.
      if (b.picture->kind == Picture::Kind::Date) {
        auto d = parseDate(*b.picture, typed.toStdString());
        if (!d) {
          reporter_.message("Neispravan datum: " + typed.toStdString());
          reporter_.focus(b.decl->field);
          return false;
        }
        record_.setDate(b.field, *d);
        return true;
      }
      auto n = parseNumber(*b.picture, typed.toStdString());
      if (!n) {
        reporter_.message("Neispravan broj: " + typed.toStdString());
        reporter_.focus(b.decl->field);
        return false;
      }
      // A decimal field gets the number at its scale; any other field gets whole units, with the
      // fraction dropped by integer division.
      text = def.type == FieldType::Decimal ? n->toString(def.scale) : std::to_string(n->units() / Decimal::kUnit);
      break;
    }
    case FieldKind::DropList: {
      auto* combo = static_cast<QComboBox*>(b.widget);
      if (b.typedCode) {
        text = combo->lineEdit()->text().toStdString();
        break;
      }
      int i = combo->currentIndex();
      // With no current choice the field keeps its old value.
      if (i < 0) return true;
      text = b.values[static_cast<std::size_t>(i)];
      break;
    }
    case FieldKind::Radio: {
      int i = b.widget->findChild<QButtonGroup*>()->checkedId();
      if (i < 0) return true;
      text = b.values[static_cast<std::size_t>(i)];
      break;
    }
    case FieldKind::Check:
      text = static_cast<QCheckBox*>(b.widget)->isChecked() ? b.decl->checkedValue : b.decl->uncheckedValue;
      break;
  }
  // The record's own parse reports range or format errors, and the cursor goes back to the field.
  if (Error e = record_.parse(b.field, text)) {
    reporter_.message(e.text);
    reporter_.focus(b.decl->field);
    return false;
  }
  return true;
}

// Fields are taken in declaration order and the first failure stops the loop. A typed code counts
// only when its formatted value changed; onChange runs for those taken so far even after a
// failure.
bool RecordForm::takeAll() {
  std::vector<const Bound*> typedCodes;
  bool taken = true;
  for (const Bound& b : bound_) {
    const std::string before = b.typedCode ? record_.format(b.field) : std::string();
    if (!take(b)) {
      taken = false;
      break;
    }
    if (b.typedCode && record_.format(b.field) != before) typedCodes.push_back(&b);
  }
  // A code typed into a drop list counts as one chosen from it.
  for (const Bound* b : typedCodes)
    if (onChange) onChange(b->decl->field, record_);
  // Not over a field that could not be read: the user corrects it there.
  if (taken && !typedCodes.empty())
    for (const Bound& o : bound_) display(o);
  return taken;
}

// The formatted value before take shows whether a typed code really changed.
bool RecordForm::leave(Bound& b) {
  const std::string before = b.typedCode ? record_.format(b.field) : std::string();
  if (!take(b)) return false;
  // A code typed into a drop list counts as one chosen from it.
  const bool typedCode = b.typedCode && record_.format(b.field) != before;
  // chosen already redisplays every field, so the redisplay below is only for the other case.
  if (typedCode) chosen(b);
  // A failed onLeave returns before the redisplay and before the lists are rebound.
  if (b.decl->onLeave && !b.decl->onLeave(record_, reporter_)) return false;
  // Another widget of the same field, and the texts beside it, follow.
  if (!typedCode) displayField(b.field);
  reboundLists(b.decl->field);
  return true;
}

void RecordForm::displayField(int field) {
  if (field < 0) return;
  for (const Bound& o : bound_)
    if (o.field == field) display(o);
}

// Lists are matched by the left field's declared name against their boundBy names.
void RecordForm::reboundLists(const std::string& left) {
  for (std::size_t i = 0; i < lists_.size(); ++i) {
    const auto& by = decl_.lists[i].boundBy;
    if (std::find(by.begin(), by.end(), left) != by.end()) lists_[i]->rebound();
  }
}

bool RecordForm::eventFilter(QObject* watched, QEvent* event) {
  // onEnter may change the record, so every field is shown again; leaving_ keeps focus moves made
  // during a leave check from running it.
  if (event->type() == QEvent::FocusIn && !leaving_ && request_ != Request::View && request_ != Request::Delete) {
    for (Bound& b : bound_) {
      if (b.widget != watched || !b.decl->onEnter) continue;
      b.decl->onEnter(record_, *this);
      for (const Bound& o : bound_) display(o);
      break;
    }
    return QDialog::eventFilter(watched, event);
  }
  if (event->type() != QEvent::FocusOut || leaving_ || request_ == Request::View || request_ == Request::Delete)
    return QDialog::eventFilter(watched, event);
  // The focus reason is read before deciding, since window switches and popups also produce
  // FocusOut.
  auto reason = static_cast<QFocusEvent*>(event)->reason();
  // Only moving on within the form checks: not a click on Cancel, not
  // another window (or another child of the frame) or a popup taking the focus.
  QWidget* next = QApplication::focusWidget();
  bool within = next && isAncestorOf(next) && next != buttons_->button(QDialogButtonBox::Cancel);
  if (!within || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
    return QDialog::eventFilter(watched, event);
  for (Bound& b : bound_) {
    // A radio group's buttons and a combo's line edit are children of the bound widget, so their
    // focus events count for it as well.
    if (b.widget != watched && !b.widget->isAncestorOf(qobject_cast<QWidget*>(watched))) continue;
    // leaving_ stays set while leave runs, so the focus moves it causes do not start another
    // leave.
    leaving_ = true;
    // A check that named no field keeps the user in this one.
    if (!leave(b) && QApplication::focusWidget() == next) b.widget->setFocus(Qt::OtherFocusReason);
    leaving_ = false;
    break;
  }
  return QDialog::eventFilter(watched, event);
}

void RecordForm::accept() {
  // Enter on a view form closes it like Cancel.
  if (request_ == Request::View) return reject();
  // Answering no to the delete question closes the form without deleting.
  if (request_ == Request::Delete && !reporter_.ask(QString::fromUtf8(kDeleteQuestion))) return reject();
  if (request_ != Request::Delete && !takeAll()) return;
  // A field's check holds on Spremi too, also for a field never left.
  if (request_ != Request::Delete)
    for (Bound& b : bound_)
      if (b.decl->onLeave && !b.decl->readOnly && !b.decl->onLeave(record_, reporter_)) return;
  // A save while a background run is going does nothing.
  if (isRunning()) return;
  if (onSave && !onSave(record_, reporter_)) return;
  // saved_ becomes the new base for ditto only after onSave succeeds.
  saved_ = record_;
  response_ = Response::Completed;
  // A stayOpen form keeps its window; response_ still records Completed.
  if (!decl_.stayOpen) QDialog::accept();
}

void RecordForm::reject() {
  // The run may refuse to let the form close, for example while it is still working.
  if (run_ && !run_->mayClose()) return;
  response_ = Response::Cancelled;
  QDialog::reject();
}

void RecordForm::closeEvent(QCloseEvent* event) {
  if (run_ && !run_->mayClose()) return event->ignore();
  QDialog::closeEvent(event);
}

// The list holding the focus wins; otherwise the first visible list in declaration order.
ListWindow* RecordForm::activeList() const {
  ListWindow* visible = nullptr;
  const QWidget* focus = focusWidget();
  for (ListWindow* l : lists_) {
    if (!l->isVisible()) continue;
    if (focus && l->isAncestorOf(focus)) return l;
    if (!visible) visible = l;
  }
  return visible;
}

// Returns false when the focus is not in an editable bound field, so the toolbar can treat the
// button as not handled.
bool RecordForm::ditto() {
  if (request_ == Request::View || request_ == Request::Delete) return false;
  const QWidget* focus = focusWidget();
  if (!focus) return false;
  for (const Bound& b : bound_) {
    if (b.widget != focus && !b.widget->isAncestorOf(focus)) continue;
    if (b.field < 0 || b.decl->readOnly || !b.widget->isEnabled()) return false;
    // Text fields are restored as text and all others as integers, straight from saved_.
    if (record_.def().fields[b.field].isText())
      record_.setText(b.field, saved_.text(b.field));
    else
      record_.setInteger(b.field, saved_.integer(b.field));
    // A restored value no longer counts as typed.
    typed_.erase(b.decl->field);
    if (onChange) onChange(b.decl->field, record_);
    for (const Bound& o : bound_) display(o);
    return true;
  }
  return false;
}

bool RecordForm::toolbarAction(ToolbarButton button) {
  switch (button) {
    case ToolbarButton::Ditto: return ditto();
    case ToolbarButton::Help:
      if (windowHelpTopic().isEmpty()) return false;
      emit helpRequested(windowHelpTopic());
      return true;
    default: {
      ListWindow* list = activeList();
      // A disabled list refuses toolbar actions.
      return list && list->isEnabled() && list->toolbarAction(button);
    }
  }
}

bool RecordForm::runInBackground(BackgroundRun::Work work, std::function<void(bool, bool)> done) {
  // run_ is made once and reused; its first connection re-enables the held buttons after every
  // run, and Qt calls it before the done connection made later.
  if (!run_) {
    run_ = new BackgroundRun(this, reporter_);
    connect(run_, &BackgroundRun::finished, this, [this](bool, bool) {
      for (QAbstractButton* b : waiting_) b->setEnabled(true);
      waiting_.clear();
      unsetCursor();
    });
  }
  // Only one run at a time; done is not called when this returns false.
  if (run_->isRunning()) return false;
  // The shared pointer lets the lambda disconnect itself, so each done is called for its own run
  // only, once.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = connect(run_, &BackgroundRun::finished, this, [connection, done](bool succeeded, bool cancelled) {
    QObject::disconnect(*connection);
    if (done) done(succeeded, cancelled);
  });
  // Cancel stays usable: it asks to stop the run.
  for (QAbstractButton* b : buttons_->buttons())
    if (b != buttons_->button(QDialogButtonBox::Cancel) && b->isEnabled()) {
      b->setEnabled(false);
      waiting_.push_back(b);
    }
  setCursor(Qt::BusyCursor);
  // The run gets the store's directory to open its own connection; the result of start is returned
  // to the caller.
  return run_->start(store_.dir(), std::move(work));
}

}  // namespace kdm::ui
