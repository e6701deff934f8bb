/*
 * Builds the Qt windows of the formal check of a submission file: the KontrolaIzlaza form that
 * takes a file path and runs `runFormalCheck` in the background, two reviews of the checked
 * records (TBIZLAZ), and the PregledValtaa form that adds or changes one of them. The check's
 * results reach the reviews only through the data store: the form's buttons open `openBrowseIzlaz`
 * or `openBrowseIzlazGreske`, each of which lists TBIZLAZ rows next to a `CheckedRecordView` of
 * the current row. Dodaj and Otvori in either review open PregledValtaa, which saves through
 * `saveCheckedRecord`; when that form completes, the list refreshes and moves to the saved row.
 */
#include "submission/ui/check_windows.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "platform/text.h"
#include "submission/check_review.h"
#include "submission/formal_check.h"
#include "print/printouts.h"
#include "ui/printout_window.h"
#include "ui/secondary_window.h"

namespace kdm::ui {

namespace {

// Title of both reviews; the error review inherits it because it copies the full review's
// declaration.
constexpr const char* kReviewTitle = "Pregled izlaznog sloga koji se dostavlja u Valta";
constexpr const char* kFileField = "Datoteka";
// Width of one displayed piece of a record; five pieces of 50 give the 250 characters of a
// submission record.
constexpr int kPiece = 50;

// Reads the literal as UTF-8, so Croatian letters in the messages and notes stay whole.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// A fixed-pitch font, so every character takes one column and the rulers line up with the pieces
// under them.
QFont fixedFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

// The QFormLayout row of a form that holds `field`, with the layout of
// that row, so more can stand beside or above the field.
struct FieldRow {
  // All three members stay null or -1 when `rowOf` finds no row.
  QFormLayout* form = nullptr;
  int row = -1;
  QBoxLayout* line = nullptr;
};

// Searches every QFormLayout in the window, but only rows whose field cell is a box layout; a
// field placed directly in a form row is not found and the result is empty.
FieldRow rowOf(QWidget* window, QWidget* field) {
  for (QFormLayout* form : window->findChildren<QFormLayout*>()) {
    for (int r = 0; r < form->rowCount(); ++r) {
      QLayoutItem* item = form->itemAt(r, QFormLayout::FieldRole);
      auto* line = item ? qobject_cast<QBoxLayout*>(item->layout()) : nullptr;
      if (line && line->indexOf(field) >= 0) return {form, r, line};
    }
  }
  return {};
}

// Puts `panel` at the right of a list's table, and `below` under the
// locator; the table keeps the width of its columns.
void arrangeReview(ListWindow* list, QWidget* panel, QWidget* below = nullptr) {
  // The table is taken out and put back at its old index inside a horizontal row; stretch 0
  // against 1 gives all spare width to the panel.
  auto* outer = qobject_cast<QVBoxLayout*>(list->layout());
  QTableView* view = list->view();
  const int at = outer->indexOf(view);
  outer->removeWidget(view);
  auto* row = new QHBoxLayout;
  row->addWidget(view, 0);
  row->addWidget(panel, 1);
  // Stretch 3 for the table row against 2 for `below` splits spare height 3:2.
  outer->insertLayout(at, row, 3);
  // Index at + 1 holds the item that followed the table (the locator), so at + 2 places `below`
  // right under it.
  if (below) outer->insertWidget(at + 2, below, 2);
  // Both frame edges, the vertical scroll bar and 4 spare pixels, plus every column; e.g. frame 1,
  // scroll bar 17, columns 60, 30 and 30 give 2 + 17 + 4 + 120 = 143 pixels.
  int width = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width() + 4;
  for (int c = 0; c < view->model()->columnCount(); ++c) width += view->columnWidth(c);
  view->setFixedWidth(width);
}

// The buttons of a window with many in a column at the right of its
// fields and note, over the status line.
void buttonsAtTheRight(RecordForm* form) {
  // Every item above the button box moves into a left column, and that column goes into a row
  // beside the now vertical buttons.
  auto* outer = qobject_cast<QVBoxLayout*>(form->layout());
  auto* box = form->findChild<QDialogButtonBox*>();
  const int at = outer->indexOf(box);
  outer->removeWidget(box);
  box->setOrientation(Qt::Vertical);
  auto* left = new QVBoxLayout;
  // takeAt(0) is repeated `at` times because each removal shifts the following items up to index
  // 0.
  for (int i = 0; i < at; ++i) {
    QLayoutItem* item = outer->takeAt(0);
    if (QWidget* w = item->widget()) {
      left->addWidget(w);
      delete item;
    } else if (QLayout* l = item->layout()) {
      // A layout must have no parent before another layout can adopt it; spacers and other items
      // are moved as they are.
      l->setParent(nullptr);
      left->addLayout(l);
    } else {
      left->addItem(item);
    }
  }
  // The stretch keeps fields and note at the top when the button column is taller.
  left->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addLayout(left, 1);
  row->addWidget(box, 0, Qt::AlignTop);
  // The row takes index 0, where the moved items were; whatever followed the box, such as the
  // status line, stays below.
  outer->insertLayout(0, row, 1);
}

// Text fields come blank-padded, so trailing blanks are cut before the value is used as a path.
std::string trimmedText(const Record& r, const char* field) {
  return std::string(trimRight(r.text(r.index(field))));
}

}  // namespace

// ------------------------------------------------------ CheckedRecordView

CheckedRecordView::CheckedRecordView(bool pieces, const QString& caption, const QString& initialTitle,
                                     QWidget* parent)
    : QWidget(parent) {
  // With `pieces`, a group holds a ruler and five read-only lines of 50 characters; a second group
  // always holds a bold title and a two-column table of `kBreakdownRows` label and value rows.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  if (pieces) {
    auto* box = new QGroupBox(this);
    auto* lines = new QVBoxLayout(box);
    auto* ruler = new QLabel(q(kPieceRuler), box);
    ruler->setFont(fixedFont());
    // Indent of half a space plus 3 pixels, to start the ruler where the text inside each line
    // edit starts.
    ruler->setIndent(QFontMetrics(fixedFont()).horizontalAdvance(QLatin1Char(' ')) / 2 + 3);
    lines->addWidget(ruler);
    for (int i = 1; i <= 5; ++i) {
      auto* piece = new QLineEdit(box);
      piece->setReadOnly(true);
      piece->setFont(fixedFont());
      piece->setAccessibleName(QStringLiteral("Redak %1").arg(i));
      // Room for 52 characters: the 50 of a piece plus the line edit's own margins.
      piece->setMinimumWidth(QFontMetrics(fixedFont()).horizontalAdvance(QString(kPiece + 2, QLatin1Char('M'))));
      piece->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      lines->addWidget(piece);
      pieces_.push_back(piece);
    }
    outer->addWidget(box);
  }
  auto* box = new QGroupBox(caption, this);
  auto* inner = new QVBoxLayout(box);
  title_ = new QLabel(initialTitle, box);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  inner->addWidget(title_);
  // Every row and both columns get an item here, so `showRecord` can set text without checking for
  // null items.
  table_ = new QTableWidget(static_cast<int>(kBreakdownRows), 2, box);
  table_->setAccessibleName(QStringLiteral("Sadržaj sloga"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(false);
  table_->setFont(fixedFont());
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(fixedFont()).height() + 4);
  const QFontMetrics fm(fixedFont());
  // Labels get 11 characters, values 51, one more than a piece.
  table_->setColumnWidth(0, fm.horizontalAdvance(QString(11, QLatin1Char('M'))));
  table_->setColumnWidth(1, fm.horizontalAdvance(QString(kPiece + 1, QLatin1Char('M'))));
  table_->horizontalHeader()->setStretchLastSection(true);
  for (int r = 0; r < table_->rowCount(); ++r)
    for (int c = 0; c < 2; ++c) table_->setItem(r, c, new QTableWidgetItem);
  inner->addWidget(table_, 1);
  outer->addWidget(box, 1);
}

// A null row clears the pieces and the table. Otherwise the stored record gives its 250-character
// text, cut into pieces i * 50 onward (the third starts at character 100), and `fieldBreakdown`
// gives the title and one label and value for each table row.
void CheckedRecordView::showRecord(const Record* row) {
  if (!row) {
    for (QLineEdit* piece : pieces_) piece->clear();
    for (int r = 0; r < table_->rowCount(); ++r)
      for (int c = 0; c < 2; ++c) table_->item(r, c)->setText(QString());
    return;
  }
  TBIZLAZ stored;
  fromRecord(*row, stored);
  const std::string text = recordText(stored);
  for (std::size_t i = 0; i < pieces_.size(); ++i)
    pieces_[i]->setText(QString::fromStdString(std::string(midChars(text, i * kPiece, kPiece))));
  const FieldBreakdown b = fieldBreakdown(text);
  title_->setText(QString::fromStdString(b.title));
  for (std::size_t r = 0; r < kBreakdownRows; ++r) {
    table_->item(static_cast<int>(r), 0)->setText(QString::fromStdString(b.rows[r].label));
    table_->item(static_cast<int>(r), 1)->setText(QString::fromStdString(b.rows[r].value));
  }
}

// ------------------------------------------------------------ the reviews

ListDecl browseIzlazDeclaration() {
  // Rows are ordered by KEYVRSTA and located by REDBROJ; the columns show the number, the error
  // flag and the record type.
  ListDecl d;
  d.title = q(kReviewTitle);
  d.label = "TBIZLAZ";
  d.tabs = {{QStringLiteral("REDOSLIJED: Redni broj"), "KEYVRSTA", QStringLiteral("&Redni broj:"), "REDBROJ",
             QStringLiteral("Traži se redni broj sloga")}};
  // Seven digits: a file of a million records still shows its numbers.
  d.columns = {
      {QStringLiteral("Rbr"), "REDBROJ", "N7_"},
      {QStringLiteral("St"), "GRESKA", "s1"},
      {QStringLiteral("TS"), "TIPSLOGA", "s1"},
  };
  // Dodaj and Otvori act through `bindReview`.
  d.buttons = {
      {ListAction::Add, QStringLiteral("&Dodaj"), QStringLiteral("Dodaj slog u rezultat kontrole")},
      {ListAction::Change, QStringLiteral("&Otvori"), QStringLiteral("Promjena označenog sloga u rezultatu kontrole")},
      {ListAction::Close, QStringLiteral("&Zatvori"), QStringLiteral("Zatvori prozor")},
  };
  return d;
}

ListDecl browseIzlazGreskeDeclaration() {
  // The same list ordered by KEYGRESKA, with GRESKA held and its bound set to "D".
  ListDecl d = browseIzlazDeclaration();
  d.tabs[0].key = "KEYGRESKA";
  d.held = {"GRESKA"};
  d.bounds = [](Record& b) { b.setText(b.index("GRESKA"), "D"); };
  return d;
}

namespace {

ListDecl findingsDeclaration() {
  // Findings of one checked record: REDBROJ is held, and `openBrowseIzlazGreske` sets its bound to
  // the current record's number.
  ListDecl d;
  d.title = QStringLiteral("UOČENE GREŠKE");
  d.label = "TBIZLAZ1";
  d.tabs = {{QStringLiteral("UOČENE GREŠKE"), "KEYVRSTA", QString(), ""}};
  d.columns = {
      {QStringLiteral("Kolona"), "KOLONA", "s10"},
      {QStringLiteral("Opis greske"), "GRESKA", "s140", 120},
  };
  d.held = {"REDBROJ"};
  return d;
}

// Dodaj and Otvori of both reviews: PregledValtaa, then the list shows
// the row as stored.
void bindReview(ListWindow* list, DataStore& store) {
  // Add opens an empty TBIZLAZ row for insertion. Change first rereads the stored record by its
  // REDBROJ and stops with a message when that fails. Any other action returns here. `store` is
  // held by reference and must outlive the list.
  list->onAction = [&store](ListWindow& w, ListAction action, const Record* current) {
    Record row(*findLabel("TBIZLAZ"));
    Request request = Request::Insert;
    if (action == ListAction::Change) {
      if (!current) return;
      TBIZLAZ stored;
      std::vector<TBIZLAZ1> findings;
      if (!readCheckedRecord(store, current->integer(current->index("REDBROJ")), stored, findings)) {
        w.reporter().message("Greška kod čitanja TBIZLAZ.DAT");
        return;
      }
      toRecord(stored, row);
      request = Request::Change;
    } else if (action != ListAction::Add) {
      return;
    }
    RecordForm* form = openPregledValtaa(store, request, row, &w);
    // Only a completed form refreshes the list and moves it to the row the form holds; a cancelled
    // one changes nothing.
    QObject::connect(form, &QDialog::finished, &w, [&w, form](int) {
      if (form->response() != Response::Completed) return;
      w.refresh();
      w.setCurrentRow(w.model()->locate(form->record()));
    });
    openSecondary(&w, form, QStringLiteral("PregledValtaa"));
  };
}

}  // namespace

// A list that is not ready is returned as it is, without the record view or the actions.
ListWindow* openBrowseIzlaz(DataStore& store, QWidget* parent) {
  auto* list = new ListWindow(store, browseIzlazDeclaration(), parent);
  list->setAttribute(Qt::WA_DeleteOnClose);
  if (!list->isReady()) return list;
  auto* view = new CheckedRecordView(true, QString(), QStringLiteral("Vodeći slog"), list);
  view->setObjectName(QStringLiteral("recordView"));
  arrangeReview(list, view);
  auto show = [list, view] { view->showRecord(list->current()); };
  QObject::connect(list->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, view, show);
  // The view is filled at once only when a row is current; afterwards every change of current row
  // refills it.
  if (list->current()) show();
  bindReview(list, store);
  list->resize(1040, 760);
  return list;
}

ListWindow* openBrowseIzlazGreske(DataStore& store, QWidget* parent) {
  auto* list = new ListWindow(store, browseIzlazGreskeDeclaration(), parent);
  list->setAttribute(Qt::WA_DeleteOnClose);
  if (!list->isReady()) return list;
  ListDecl findings = findingsDeclaration();
  // Read at each rebound, so the findings follow the current record; with no current record the
  // bound is 0.
  findings.bounds = [list](Record& b) {
    const Record* current = list->current();
    b.setInteger(b.index("REDBROJ"), current ? current->integer(current->index("REDBROJ")) : 0);
  };
  auto* lower = new ListWindow(store, std::move(findings), list);
  lower->setObjectName(QStringLiteral("findings"));
  // The window's own status line is the one at the bottom.
  lower->findChild<QStatusBar*>()->hide();
  auto* view = new CheckedRecordView(false, QStringLiteral("Sadržaj sloga"), QString(), list);
  view->setObjectName(QStringLiteral("recordView"));
  arrangeReview(list, view, lower);
  // Called unconditionally, so an empty list clears the view and binds the findings to number 0.
  auto show = [list, view, lower] {
    view->showRecord(list->current());
    lower->rebound();
  };
  QObject::connect(list->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, view, show);
  show();
  bindReview(list, store);
  list->resize(1180, 860);
  return list;
}

// Finds the panel by the object name given when the review was opened; nullptr for a null review
// or none found.
CheckedRecordView* recordViewOf(ListWindow* review) {
  return review ? review->findChild<CheckedRecordView*>(QStringLiteral("recordView")) : nullptr;
}

ListWindow* findingsListOf(ListWindow* review) {
  return review ? review->findChild<ListWindow*>(QStringLiteral("findings")) : nullptr;
}

// ------------------------------------------------------------ PregledValtaa

FormDecl pregledValtaaDeclaration() {
  // The record type and five 50-character pieces, all in one group; together they are the 250
  // characters of the record.
  FormDecl d;
  d.title = QStringLiteral("Update the TBIZLAZ File");
  d.label = "TBIZLAZ";
  d.cancelText = QStringLiteral("&Prekini");
  const QString group = QStringLiteral("Slog za Valta");
  FormField type{QStringLiteral("&Tip sloga:"), "TIPSLOGA", "s1"};
  type.group = group;
  d.fields.push_back(type);
  const char* pieces[] = {"REDAK1", "REDAK2", "REDAK3", "REEDAK4", "REDAK5"};
  for (int i = 0; i < 5; ++i) {
    FormField piece{QStringLiteral("Redak &%1").arg(i + 1), pieces[i], "s50"};
    piece.group = group;
    d.fields.push_back(piece);
  }
  return d;
}

RecordForm* openPregledValtaa(DataStore& store, Request request, const Record& row, QWidget* parent) {
  auto* form = new RecordForm(store, pregledValtaaDeclaration(), request, row, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  // Each piece under the ruler, in a font where the ruler counts its characters.
  const QFontMetrics fm(fixedFont());
  // Each piece gets the fixed font and a 52-character width, and a ruler row above its own; a
  // piece outside a box-layout row gets no ruler.
  for (const char* field : {"REDAK1", "REDAK2", "REDAK3", "REEDAK4", "REDAK5"}) {
    QWidget* piece = form->fieldWidget(field);
    piece->setFont(fixedFont());
    piece->setMinimumWidth(fm.horizontalAdvance(QString(kPiece + 2, QLatin1Char('M'))));
    FieldRow at = rowOf(form, piece);
    if (!at.form) continue;
    auto* ruler = new QLabel(q(kFormRuler), form);
    ruler->setFont(fixedFont());
    ruler->setIndent(fm.horizontalAdvance(QLatin1Char(' ')) / 2 + 3);
    // Inserting at the piece's row index pushes the piece one row down, leaving the ruler above
    // it.
    at.form->insertRow(at.row, QString(), ruler);
  }
  // On success the saved row is written back into the form's record, so the form and the list see
  // it as stored; on failure false is returned.
  form->onSave = [&store, request](Record& r, Reporter& out) {
    TBIZLAZ row;
    fromRecord(r, row);
    if (!saveCheckedRecord(store, row, request == Request::Insert, out)) return false;
    toRecord(row, r);
    return true;
  };
  return form;
}

// ----------------------------------------------------------- KontrolaIzlaza

QString kontrolaIzlazaNote() {
  return q("Pomoću ove opcije omogućena Vam je formalna kontrola podataka\n"
           "koji se  dostavljaju  VALTA-u  na magnetnom mediju.\n"
           "Kontrola  podrazumijeva   provjeru   formata podataka i upozorenja\n"
           "vezana  uz financijski obračun.  Pregled grešaka i upozorenja daje\n"
           "kratak opis moguće greške.\n"
           "Eventualne greške i upozorenja ne sprečavaju Vas u predaji podataka.");
}

FormDecl kontrolaIzlazaDeclaration() {
  // A local record with one string field of `kMaxPictureWidth`; the form stays open and shows
  // progress while a check runs.
  FormDecl d;
  d.title = QStringLiteral("Formalne kontrole datoteke za Valta");
  // Room for paths as deep as folders go in practice: a path cut to fit
  // would name another file, or none.
  d.local = localLabel("LOC", {{kFileField, FieldType::String, kMaxPictureWidth, 0}});
  d.stayOpen = true;
  d.progress = true;
  d.okText = QStringLiteral("&Kontrola datoteke");
  d.cancelText = QStringLiteral("&Zatvori");
  d.note = kontrolaIzlazaNote();
  FormField file{QStringLiteral("&Traži se izlazna datoteka"), kFileField, "s" + std::to_string(kMaxPictureWidth)};
  file.toolTip = QStringLiteral("Puni naziv datoteke koja se kontrolira");
  d.fields = {file};
  return d;
}

QPushButton* chooseFileButton(RecordForm* form) {
  return form ? form->findChild<QPushButton*>(QStringLiteral("chooseFile")) : nullptr;
}

RecordForm* openKontrolaIzlaza(DataStore& store, Globals& GLO, QWidget* parent) {
  FormDecl d = kontrolaIzlazaDeclaration();
  // A review of the last check, which this window waits for.
  auto review = [&store](const char* procedure, ListWindow* (*open)(DataStore&, QWidget*)) {
    return [&store, procedure, open](RecordForm& form) {
      openSecondary(&form, open(store, &form), QString::fromLatin1(procedure));
    };
  };
  auto path = [](RecordForm& form) {
    // Empty when `takeAll` fails, otherwise the entry with trailing blanks cut.
    return form.takeAll() ? trimmedText(form.record(), kFileField) : std::string();
  };
  // The first form of the chosen file, and the report of the last check.
  auto printFile = [&store, &GLO, path](bool pageA) {
    // `pageA` chooses the A-page or B-page job; an empty path prints nothing.
    return [&store, &GLO, path, pageA](RecordForm& form) {
      const std::string file = path(form);
      if (file.empty()) return;
      showPrintout(&form, pageA ? print::fileAJob(GLO, store, file) : print::fileBJob(GLO, store, file),
                   form.reporter());
    };
  };
  d.buttons = {
      {QStringLiteral("Pregled grešaka"), QStringLiteral("Zapisi s greškama i upozorenjima"),
       review("BrowseIzlazGreske", &openBrowseIzlazGreske)},
      {QStringLiteral("Prijepis u txt file"), QStringLiteral("Greške i upozorenja u datoteku TBIZLAZ2.TXT"),
       [](RecordForm& form) {
         // The findings file is written in the background with no completion callback.
         form.runInBackground([](DataStore& s, Reporter& out) { return writeFindingsText(s, out); }, {});
       }},
      {QStringLiteral("Pregled datoteke"), QStringLiteral("Svi zapisi kontrolirane datoteke"),
       review("BrowseIzlaz", &openBrowseIzlaz)},
      {QStringLiteral("Odredi SHA broj"), QStringLiteral("Kontrolni broj izabrane datoteke"),
       [path](RecordForm& form) {
         // The path is read on the window's thread, and the worker gets its own copy of the
         // string.
         const std::string file = path(form);
         form.runInBackground([file](DataStore&, Reporter& out) { return showControlNumber(file, out); }, {});
       }},
      {QStringLiteral("Ispis A stranice"), QStringLiteral("Ispis A stranice prvog obrasca u datoteci"), printFile(true)},
      {QStringLiteral("Izvješće o greškama"), QStringLiteral("Ispis grešaka i upozorenja"),
       [&store](RecordForm& form) { showPrintout(&form, print::findingsJob(store), form.reporter()); }},
      {QStringLiteral("Ispis B stranica"), QStringLiteral("Ispis B stranica prvog obrasca u datoteci"),
       printFile(false)},
  };

  // Kept before `d` is moved into the form, because the form's record is built from it.
  const auto local = d.local;
  auto* form = new RecordForm(store, std::move(d), Request::Change, Record(*local), parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  buttonsAtTheRight(form);

  std::string defaultPath;
  QString startDir;
  // When `openFormalCheck` yields a default path, it fills the entry and becomes the dialog's
  // fallback start.
  if (openFormalCheck(store, defaultPath, form->reporter())) {
    Record r = form->record();
    r.setText(r.index(kFileField), defaultPath);
    form->setRecord(r);
    startDir = QDir::cleanPath(QString::fromStdString(defaultPath));
  }

  // "...": the system's file dialog, from the path in the entry.
  auto* edit = qobject_cast<QLineEdit*>(form->fieldWidget(kFileField));
  auto* choose = new QPushButton(QStringLiteral("..."), form);
  choose->setObjectName(QStringLiteral("chooseFile"));
  choose->setToolTip(QStringLiteral("Izbor datoteke"));
  choose->setAccessibleName(QStringLiteral("Izbor datoteke"));
  choose->setAutoDefault(false);
  choose->setMaximumWidth(choose->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 24);
  // The button goes right after the entry in the same box row; if the entry is not in such a row,
  // the button is left unplaced.
  if (FieldRow at = rowOf(form, edit); at.line) at.line->insertWidget(at.line->indexOf(edit) + 1, choose);
  // The keyboard goes through the controls in the window's order, whatever
  // the button column's.
  QWidget* previous = edit;
  auto* box = form->findChild<QDialogButtonBox*>();
  for (QWidget* next : std::initializer_list<QWidget*>{
           choose, form->okButton(), form->ownButton(QStringLiteral("Pregled grešaka")),
           form->ownButton(QStringLiteral("Prijepis u txt file")), form->ownButton(QStringLiteral("Pregled datoteke")),
           box->button(QDialogButtonBox::Cancel), form->ownButton(QStringLiteral("Odredi SHA broj")),
           form->ownButton(QStringLiteral("Ispis A stranice")), form->ownButton(QStringLiteral("Izvješće o greškama")),
           form->ownButton(QStringLiteral("Ispis B stranica"))}) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  }
  // The dialog starts from the entry when it names an existing path, otherwise from the default. A
  // file is preselected inside its folder, and any other non-empty start is used as a folder. The
  // dialog is non-modal and deletes itself.
  QObject::connect(choose, &QPushButton::clicked, form, [form, edit, startDir] {
    QString start = edit->text().trimmed();
    if (start.isEmpty() || !QFileInfo::exists(start)) start = startDir;
    auto* dialog = new QFileDialog(form, QStringLiteral("Popis datoteka"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({QStringLiteral("Tekstualna datoteka (*.TXT)"), QStringLiteral("Valta datoteka (*.RM*)"),
                            QStringLiteral("Svi tipovi datoteka (*)")});
    // Names written in small letters elsewhere match too.
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    if (QFileInfo(start).isFile()) {
      dialog->setDirectory(QFileInfo(start).absolutePath());
      dialog->selectFile(start);
    } else if (!start.isEmpty()) {
      dialog->setDirectory(start);
    }
    QObject::connect(dialog, &QFileDialog::fileSelected, form,
                     [edit](const QString& chosen) { edit->setText(QDir::toNativeSeparators(chosen)); });
    dialog->open();
  });

  // The path is trimmed. While the check runs, "..." is disabled so the path cannot be changed
  // under it. Completion re-enables the button and resets the progress bar, and only a run that
  // was not cancelled copies its globals back into GLO.
  form->onSave = [form, &GLO, choose](Record& r, Reporter&) {
    const std::string file = trimmedText(r, kFileField);
    // The worker must not touch the frame's globals; its copy comes back
    // only from a run that was not stopped.
    auto g = std::make_shared<Globals>(GLO);
    choose->setEnabled(false);
    return form->runInBackground(
        [g, file](DataStore& s, Reporter& out) { return runFormalCheck(*g, s, file, out); },
        [form, &GLO, g, choose](bool, bool cancelled) {
          choose->setEnabled(true);
          form->reporter().progress(0, 0);
          if (!cancelled) GLO = *g;
        });
  };
  // At least 900 pixels wide, leaving room for the entry, its button and the button column.
  form->resize(std::max(form->sizeHint().width(), 900), form->sizeHint().height());
  return form;
}

}  // namespace kdm::ui
