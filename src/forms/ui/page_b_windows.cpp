#include "forms/ui/page_b_windows.h"

#include <QLineEdit>

#include "codetables/codetables.h"

namespace kdm::ui {

namespace {

// A code with a text of its code table beside it.
FormField codeWithText(DataStore& store, const QString& prompt, const char* field, const char* picture,
                       const char* label, const char* text) {
  FormField f{prompt, field, picture};
  f.describe = [&store, field, label, text](const Record& r) {
    return QString::fromStdString(codeText(store, label, r.text(r.index(field)), text));
  };
  return f;
}

}  // namespace

FormDecl updateArhivaTBOSIGURDeclaration(DataStore& store) {
  FormDecl d;
  d.title = QStringLiteral("Pregled podataka");
  d.label = "TBOSIGUR";
  d.pages = {QStringLiteral("PODACI O OSIGURANIKU; PRIHODU I UPLATI")};
  d.cancelText = QStringLiteral("&Zatvori");
  d.helpText = QStringLiteral("Upu&te");
  d.helpTopic = QStringLiteral("Upute za upis i ažuriranje podataka o osiguranicima");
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
  auto* form = new RecordForm(store, updateArhivaTBOSIGURDeclaration(store), Request::View, row, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  // The identifier's sequence part; the first three characters are the obligor.
  const std::string id = row.text(row.index("IDENTIFIKATOR"));
  GLO.IdNastavak = id.size() > 3 ? id.substr(3, 4) : std::string();
  if (auto* edit = qobject_cast<QLineEdit*>(form->fieldWidget("IDENTIFIKATOR")))
    edit->setText(QString::fromStdString(GLO.IdNastavak));
  return form;
}

}  // namespace kdm::ui
