/*
 * Declares the page-B list and the view of a single row. openBrowseObrazacB narrows the TBOSIGUR
 * rows to one form by writing page A's KONVEZA into the list's bounds. Its Otvori action opens the
 * highlighted row in the view built by updateArhivaTBOSIGURDeclaration. That view shows code
 * fields with their text from the code tables, and on opening it writes the identifier's sequence
 * part into GLO.IdNastavak.
 */
#include "forms/ui/page_b_windows.h"

#include <QLineEdit>
#include <QPalette>

#include "codetables/codetables.h"
#include "ui/secondary_window.h"

namespace kdm::ui {

namespace {

// A code with a text of its code table beside it.
FormField codeWithText(DataStore& store, const QString& prompt, const char* field, const char* picture,
                       const char* label, const char* text) {
  FormField f{prompt, field, picture};
  // The text is looked up each time a description is asked for, from the code the record holds at
  // that moment. store must outlive the form, and field, label and text must point to strings that
  // live as long, as string literals do.
  f.describe = [&store, field, label, text](const Record& r) {
    return QString::fromStdString(codeText(store, label, r.text(r.index(field)), text));
  };
  return f;
}

}  // namespace

ListDecl browseObrazacBDeclaration() {
  ListDecl d;
  d.title = QStringLiteral("IV. PODACI PO OSIGURANICIMA (obrazac K Dm - strana B)");
  d.helpTopic = QStringLiteral("~T5.0");
  d.label = "TBOSIGUR";
  d.tabs = {
      {QStringLiteral("REDOSLIJED: MBG osiguranika"), "KEYOBRGODMJE", QStringLiteral("&MBG:"), "JMBG",
       QStringLiteral("Traži se po MBG osiguranika")},
      {QStringLiteral("Prezime"), "KEYPREZIME", QStringLiteral("&Prezime i ime:"), "PREZIME",
       QStringLiteral("Traži se po prezimenu i imenu")},
  };
  // The rows of one form: the key's leading component in the first order,
  // a filter in the second.
  d.held = {"KONVEZA"};
  // The Osnovica column is shown wider (n20.2) than the other amounts.
  d.columns = {
      {QStringLiteral("MBG"), "JMBG", "s13"},
      {QStringLiteral("Prezime i ime osiguranika"), "PREZIME", "s35"},
      {QStringLiteral("Opcina"), "OPCINA", "s4"},
      {QStringLiteral("OMF"), "CLANDN", "s1"},
      {QStringLiteral("OO"), "OSNOVA1", "s2"},
      {QStringLiteral("B"), "OSNOVA3", "s1"},
      {QStringLiteral("od"), "OBRRAZD1", "N02"},
      {QStringLiteral("do"), "OBRRAZD2", "N02"},
      {QStringLiteral("Bruto"), "IZNOS7", "n10.2"},
      {QStringLiteral("Osnovica"), "IZNOS8", "n20.2"},
      {QStringLiteral("MO I. stup"), "IZNOS9", "n10.2"},
      {QStringLiteral("MO II. stup"), "IZNOS10", "n10.2"},
      {QStringLiteral("Neto"), "IZNOS11", "n10.2"},
  };
  d.buttons = {
      {ListAction::Change, QStringLiteral("&Otvori"), QStringLiteral("Pregled označenog osiguranika")},
      {ListAction::Close, QStringLiteral("&Zatvori"), QStringLiteral("Zatvori prozor")},
      {ListAction::Help, QStringLiteral("Upu&te"), QStringLiteral("Upute za rad")},
  };
  return d;
}

ListWindow* openBrowseObrazacB(DataStore& store, Globals& GLO, const TBOBRAZA& a, QWidget* parent) {
  ListDecl d = browseObrazacBDeclaration();
  // The bound record carries only KONVEZA, copied into the lambda, so the list keeps working after
  // `a` is gone.
  d.bounds = [konVeza = a.KONVEZA](Record& b) { b.setText(b.index("KONVEZA"), konVeza); };
  auto* list = new ListWindow(store, std::move(d), parent);
  list->setAttribute(Qt::WA_DeleteOnClose);
  // The highlighted row in white on blue, also while another window is active.
  QPalette colours = list->view()->palette();
  // Both the Active and the Inactive groups are set; the Disabled group keeps the view's own
  // colours.
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    colours.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
    colours.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  list->view()->setPalette(colours);
  list->onAction = [&store, &GLO](ListWindow& w, ListAction action, const Record* current) {
    // Only Otvori with a highlighted row acts here; any other action that reaches this hook is
    // ignored.
    if (action != ListAction::Change || !current) return;
    openSecondary(&w, openUpdateArhivaTBOSIGUR(store, GLO, *current, &w), QStringLiteral("UpdateArhivaTBOSIGUR"));
  };
  return list;
}

FormDecl updateArhivaTBOSIGURDeclaration(DataStore& store) {
  FormDecl d;
  d.title = QStringLiteral("Pregled podataka");
  d.label = "TBOSIGUR";
  d.pages = {QStringLiteral("PODACI O OSIGURANIKU; PRIHODU I UPLATI")};
  d.cancelText = QStringLiteral("&Zatvori");
  d.helpText = QStringLiteral("Upu&te");
  d.helpTopic = QStringLiteral("Upute za upis i ažuriranje podataka o osiguranicima");
  // The month and the end of the period each join the row before them: the month goes after the
  // year, and the end after the start of the period.
  FormField month{QString(), "OBRMJE", "N02"};
  month.sameRow = true;
  month.accessibleName = QStringLiteral("Obračunski mjesec");
  FormField to{QStringLiteral("do"), "OBRRAZD2", "N02"};
  to.sameRow = true;
  d.fields = {
      {QStringLiteral("MBG:"), "JMBG", "s13"},
      {QStringLiteral("Prezime i ime"), "PREZIME", "s60"},
      codeWithText(store, QStringLiteral("Općina/grad"), "OPCINA", "s4", "TBOPCINE", "NAZIV"),
      codeWithText(store, QStringLiteral("Osnova obračuna"), "OSNOVA1", "s2", "TBOSNOBR", "OPIS"),
      codeWithText(store, QStringLiteral("Uvećani staž"), "OSNOVA3", "s1", "TBOZNSTA", "OPIS"),
      {QStringLiteral("Osoba je član (OMF D/N)"), "CLANDN", "s1"},
      {QStringLiteral("Identifikator:"), "IDENTIFIKATOR", "s4"},
      {QStringLiteral("Obračunska godina"), "GODOBRA", "N04"},
      month,
      {QStringLiteral("Razdoblje od"), "OBRRAZD1", "N02"},
      to,
  };
  const char* group = "Obračun obaveznih doprinosa";
  const std::pair<const char*, const char*> amounts[] = {
      {"Iznos obračunane plaće/naknade/dohotka", "IZNOS7"},
      {"Osnovica za obračun doprinosa za MO", "IZNOS8"},
      {"Doprinosi za I. stup MO", "IZNOS9"},
      {"Doprinosi za II. stup MO", "IZNOS10"},
      {"Neto isplata", "IZNOS11"},
  };
  for (auto [prompt, field] : amounts) {
    FormField f{QString::fromUtf8(prompt), field, "N-_15`2"};
    f.group = QString::fromUtf8(group);
    d.fields.push_back(f);
  }
  return d;
}

RecordForm* openUpdateArhivaTBOSIGUR(DataStore& store, Globals& GLO, const Record& row, QWidget* parent) {
  // Opens on the list's own row; nothing here writes it back.
  auto* form = new RecordForm(store, updateArhivaTBOSIGURDeclaration(store), Request::View, row, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  // The identifier's sequence part; the first three characters are the obligor.
  const std::string id = row.text(row.index("IDENTIFIKATOR"));
  // Keeps at most four characters, starting at index 3. For the identifier "ABCDEFG" this keeps
  // "DEFG"; an identifier of five characters keeps its last two, and one of three or fewer gives
  // an empty string.
  GLO.IdNastavak = id.size() > 3 ? id.substr(3, 4) : std::string();
  // Only the widget changes, and GLO.IdNastavak is set either way; a widget of another type keeps
  // the full identifier.
  if (auto* edit = qobject_cast<QLineEdit*>(form->fieldWidget("IDENTIFIKATOR")))
    edit->setText(QString::fromStdString(GLO.IdNastavak));
  return form;
}

}  // namespace kdm::ui
