// The windows of the formal check: KontrolaIzlaza, which checks a chosen
// submission file on a worker thread and opens the reviews of the result,
// the reviews BrowseIzlaz (every record of the checked file) and
// BrowseIzlazGreske (the records with findings and their findings), both
// with the highlighted record broken down into its fields, and the row form
// PregledValtaa. The rules are the core's (submission/formal_check.h,
// submission/check_review.h); the windows bind, run and show.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QWidget>

#include <vector>

#include "app/globals.h"
#include "data/record_layer.h"
#include "ui/list_window.h"
#include "ui/record_form.h"

namespace kdm::ui {

// The rulers over the pieces of a record.
inline constexpr const char* kPieceRuler = "1---5---10---15---20---25---30---35---40---45---50";
inline constexpr const char* kFormRuler =
    "0----5---10---15---20---25---30---35--40---45---50---55---60---65---70---75---80";

// A record of the check result broken down into its fields: the title of
// its type over a table of label and value, and, when asked for, its five
// pieces under the ruler.
class CheckedRecordView : public QWidget {
  Q_OBJECT

 public:
  CheckedRecordView(bool pieces, const QString& caption, const QString& initialTitle, QWidget* parent = nullptr);

  // Shows the TBIZLAZ record `row`; nullptr leaves the view empty.
  void showRecord(const Record* row);

  QString title() const { return title_->text(); }
  QTableWidget* table() const { return table_; }
  // The five pieces; empty without them.
  const std::vector<QLineEdit*>& pieces() const { return pieces_; }

 private:
  QLabel* title_;
  QTableWidget* table_;
  std::vector<QLineEdit*> pieces_;
};

ListDecl browseIzlazDeclaration();
ListDecl browseIzlazGreskeDeclaration();
FormDecl pregledValtaaDeclaration();
FormDecl kontrolaIzlazaDeclaration();

// "Pregled izlaznog sloga koji se dostavlja u Valta": every record of the
// last check; Dodaj and Otvori open PregledValtaa.
ListWindow* openBrowseIzlaz(DataStore& store, QWidget* parent = nullptr);
// The same caption over the records with findings, their findings below.
ListWindow* openBrowseIzlazGreske(DataStore& store, QWidget* parent = nullptr);
// The record view of a review opened by the functions above.
CheckedRecordView* recordViewOf(ListWindow* review);
// The findings list of BrowseIzlazGreske.
ListWindow* findingsListOf(ListWindow* review);

// "Update the TBIZLAZ File" on the row `row` (Insert: a new one); U redu
// stores it through saveCheckedRecord.
RecordForm* openPregledValtaa(DataStore& store, Request request, const Record& row, QWidget* parent = nullptr);

// "Formalne kontrole datoteke za Valta". The formal check runs on a worker
// thread with a copy of GLO, which goes back into GLO when the run was not
// stopped. The window waits for the reviews it opens (ui::openSecondary);
// each shows the result of the last check.
RecordForm* openKontrolaIzlaza(DataStore& store, Globals& GLO, QWidget* parent = nullptr);

// The text of the note of KontrolaIzlaza, and its "..." button.
QString kontrolaIzlazaNote();
QPushButton* chooseFileButton(RecordForm* kontrolaIzlaza);

}  // namespace kdm::ui
