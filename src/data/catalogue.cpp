/*
 * Builds the program's fixed description of every file once and serves it read-only: each label's
 * fields, keys, range checks and defaults, and the parent-child relations between labels. A local
 * Builder appends labels in declaration order, and the free helpers key, yearRange and amountRange
 * attach keys and checks to a label just added, resolving field names to indexes as they go.
 * catalogue() and relations() build their vectors on first call into function-local statics.
 * relations() looks labels up through findLabel and so builds the catalogue first. Any misspelt
 * field or label name throws std::logic_error during that first build.
 */
#include "data/catalogue.h"

#include <stdexcept>

#include "data/records.h"
#include "platform/amounts.h"
#include "platform/text.h"

namespace kdm {
namespace {

// Bit flags combined with | for key(). Dup is zero, so Dup | ExcludeEmpty is the same value as
// ExcludeEmpty alone, and a plain Dup key sets no flag at all.
enum KeyAttr : unsigned { Dup = 0, Unique = 1, ExcludeEmpty = 2, Primary = 4, Auto = 8 };

// Turns one row of a KDM_FIELDS_* list into a FieldDef initializer with a trailing comma. The
// field name is stringized, so a row (REDBROJ, Long, 4, 0) gives FieldDef{"REDBROJ",
// FieldType::Long, 4, 0}.
#define KDM_FIELD_DEF(name, type, width, scale) FieldDef{#name, FieldType::type, width, scale},

// Collects labels in the order they are declared. add, view and find hand out references into the
// vector, and build keeps one such reference while it declares that label's keys.
struct Builder {
  std::vector<LabelDef> labels;
  // Reserving 64 slots keeps those references valid across later push_backs while the catalogue
  // stays within that capacity; build declares 37 labels.
  Builder() { labels.reserve(64); }

  // Every label starts with its table named after the label itself. Only view() gives a label a
  // table of another label.
  LabelDef& add(std::string label, std::string prefix, std::string disk, FileKind kind, std::vector<FieldDef> fields) {
    LabelDef d;
    d.label = label;
    d.table = label;
    d.prefix = std::move(prefix);
    d.diskName = std::move(disk);
    d.kind = kind;
    d.fields = std::move(fields);
    labels.push_back(std::move(d));
    return labels.back();
  }
  // A keyed file's disk name is its label plus ".DAT", so "TBPOSLOD" gets "TBPOSLOD.DAT".
  LabelDef& keyed(std::string label, std::string prefix, std::vector<FieldDef> fields) {
    std::string disk = label + ".DAT";
    return add(std::move(label), std::move(prefix), std::move(disk), FileKind::Keyed, std::move(fields));
  }
  // Text files take an explicit disk name because their extensions vary (.DAT or .TXT).
  LabelDef& text(std::string label, std::string prefix, std::string disk, std::vector<FieldDef> fields) {
    return add(std::move(label), std::move(prefix), std::move(disk), FileKind::Text, std::move(fields));
  }
  // A second prefix over the table of `base`.
  LabelDef& view(const std::string& label, const std::string& prefix, const std::string& base) {
    // The copy keeps the base's table, fields, disk name and kind, so the view reads and writes
    // the same table under its own label and prefix.
    LabelDef d = find(base);
    d.label = label;
    d.prefix = prefix;
    // Keys and checks are cleared so the caller declares them again for the view; otherwise they
    // would be declared twice.
    d.keys.clear();
    d.validations.clear();
    labels.push_back(std::move(d));
    return labels.back();
  }
  // Searches by exact label text, unlike findLabel, which compares with collate.
  LabelDef& find(const std::string& label) {
    for (auto& l : labels)
      if (l.label == label) return l;
    throw std::logic_error("catalogue: no label " + label);
  }
};

// Resolves a field name to its index and turns a misspelling into an exception at build time, so a
// bad name never yields a -1 index.
int field(const LabelDef& d, const std::string& name) {
  int i = d.fieldIndex(name);
  if (i < 0) throw std::logic_error("catalogue: no field " + d.label + ":" + name);
  return i;
}

// Components are listed in index order, and that order is the key's sort order. Every flag is read
// from the same attrs mask.
void key(LabelDef& d, std::string name, std::vector<std::string> comps, unsigned attrs, std::string description) {
  KeyDef k;
  k.name = std::move(name);
  for (auto& c : comps) k.components.push_back(field(d, c));
  k.unique = attrs & Unique;
  k.excludeEmpty = attrs & ExcludeEmpty;
  k.primary = attrs & Primary;
  k.autoNumber = attrs & Auto;
  k.description = std::move(description);
  d.keys.push_back(std::move(k));
}

// The accounting year must lie between the bounds 2001 and 2100, under the title "Obračunska
// godina".
void yearRange(LabelDef& d, const std::string& name) {
  d.validations.push_back({field(d, name), 2001, 2100, "Obračunska godina"});
}

// Amounts kept for a submission file must fit its amount fields.
void amountRange(LabelDef& d, const std::string& name, const std::string& title) {
  // The bounds are symmetric in amount units: -kLargestAmountUnits up to kLargestAmountUnits.
  d.validations.push_back({field(d, name), -kLargestAmountUnits, kLargestAmountUnits, title});
}

std::vector<LabelDef> build() {
  Builder b;

  // Core records.
  auto& pos = b.keyed("TBPOSLOD", "POS", {KDM_FIELDS_TBPOSLOD(KDM_FIELD_DEF)});
  // KEYREDBROJ is the primary key. The other three keys end in REDBROJ, which makes each of their
  // combinations unique per obligor.
  key(pos, "KEYREDBROJ", {"REDBROJ"}, Primary | Unique, "Redni broj fime");
  key(pos, "KEYMB", {"MB01", "MB02", "REDBROJ"}, Unique, "MB broj firme");
  key(pos, "KEYJMBG", {"JMBG", "REDBROJ"}, Unique, "JMBG poslodavca");
  key(pos, "KEYNAZIV", {"NAZIV", "REDBROJ"}, Unique, "Naziv poslodavca");
  pos.validations.push_back({field(pos, "REDBROJ"), kLowestObligor, kHighestObligor, "Redni broj obveznika"});

  // One loop declares the same three keys on the base TBZAPOSL and on its view RAD1, because
  // view() clears the keys it copies.
  for (auto* name : {"TBZAPOSL", "RAD1"}) {
    auto& rad = std::string(name) == "TBZAPOSL" ? b.keyed("TBZAPOSL", "RAD", {KDM_FIELDS_TBZAPOSL(KDM_FIELD_DEF)})
                                                : b.view("RAD1", "RAD1", "TBZAPOSL");
    key(rad, "KEYOSOBA", {"JMBG"}, Dup, "JMBG zaposlenika");
    key(rad, "KEYRBRFIRME", {"REDBROJ", "JMBG", "DODANA"}, Dup | ExcludeEmpty, "Redni broj firme");
    key(rad, "KEYPREZIME", {"PREZIME"}, Dup, "Prezime i ime");
  }
  // The amount checks go on the base only, after the loop. A fresh find is used because the loop's
  // reference is out of scope. Column "7" gives the field IZNOS7 with the title "Iznos IV.7".
  auto& rad = b.find("TBZAPOSL");
  for (const char* column : {"7", "8", "9", "10", "11"})
    amountRange(rad, std::string("IZNOS") + column, std::string("Iznos IV.") + column);

  auto& a = b.keyed("TBOBRAZA", "A", {KDM_FIELDS_TBOBRAZA(KDM_FIELD_DEF)});
  key(a, "KEYIDENTIKATOR", {"KONVEZA"}, Primary | Unique, "Obračunska godina, mjesec i identifikator");
  key(a, "KEYGODMJE", {"OBRGOD", "OBRMJE", "IDENTIFIKATOR"}, Dup | ExcludeEmpty, "Obračunska godina, mjesec, firma");
  key(a, "KEYFIRMA", {"NAZIV", "OBRGOD", "OBRMJE"}, Dup | ExcludeEmpty, "Naziv firme");

  // As with TBZAPOSL, the keys are declared twice, once on TBOSIGUR and once on RAD2. Only the key
  // description and the year check differ between the two.
  for (auto* name : {"TBOSIGUR", "RAD2"}) {
    bool base = std::string(name) == "TBOSIGUR";
    auto& osi = base ? b.keyed("TBOSIGUR", "OSI", {KDM_FIELDS_TBOSIGUR(KDM_FIELD_DEF)})
                     : b.view("RAD2", "RAD2", "TBOSIGUR");
    key(osi, "KEYJMBG", {"JMBG", "OSNOVA1", "OSNOVA3", "OBRRAZD1", "OBRRAZD2", "IDENTIFIKATOR", "VRSUPL"}, Dup,
        "JMBG");
    key(osi, "KEYREDBROJ", {"RBOSOB"}, Dup | ExcludeEmpty, base ? "OSI:KeyRedBroj" : "RAD2:KeyRedBroj");
    key(osi, "KEYOBRGODMJE", {"KONVEZA", "JMBG", "OBRRAZD1", "OSNOVA1", "OSNOVA3", "CLANDN"}, Dup,
        "Obračunska godina i mjesec");
    key(osi, "KEYPREZIME", {"PREZIME", "OSNOVA1", "OSNOVA3", "OBRRAZD1", "OBRRAZD2"}, Dup, "Prezime i ime");
    if (base) yearRange(osi, "GODOBRA");  // the view RAD2 has no such check
  }

  // TBUPLATE is a text file with prefix OSI1, yet it still carries a year check on GODOBRA.
  auto& upl = b.text("TBUPLATE", "OSI1", "TBUPLATE.DAT", {KDM_FIELDS_TBUPLATE(KDM_FIELD_DEF)});
  yearRange(upl, "GODOBRA");

  // Code tables.
  auto& vob = b.keyed("TBVRSOBV", "VOB", {KDM_FIELDS_TBVRSOBV(KDM_FIELD_DEF)});
  key(vob, "KEYSIFRA", {"SIFRA"}, Primary | Unique, "VOB:keySifra");
  key(vob, "KEYNAZIV", {"SKROPIS"}, Unique, "VOB:keyNaziv");

  auto& vup = b.keyed("TBVRSUPL", "VUP", {KDM_FIELDS_TBVRSUPL(KDM_FIELD_DEF)});
  key(vup, "KEYSIFRA", {"SIFRA"}, Primary | Unique, "Šifra vrste uplate");
  key(vup, "KEYNAZIV", {"OPIS"}, Dup | ExcludeEmpty, "Naziv vrste uplate");

  auto& tbo = b.keyed("TBOSNOBR", "TBO", {KDM_FIELDS_TBOSNOBR(KDM_FIELD_DEF)});
  key(tbo, "KEYSIFRA", {"SIFRA"}, Primary | Unique, "TBO:keySifra");

  auto& sta = b.keyed("TBOZNSTA", "STA", {KDM_FIELDS_TBOZNSTA(KDM_FIELD_DEF)});
  key(sta, "KEYSIFRA", {"SIFRA"}, Primary | Unique, "Šifra vrste staža");
  key(sta, "KEYNAZIV", {"OPIS"}, Unique, "Naziv vrste staža");

  auto& sto = b.keyed("TBSTOPE", "STO1", {KDM_FIELDS_TBSTOPE(KDM_FIELD_DEF)});
  // A single five-field primary key identifies each rate row by accounting kind, obligor kind,
  // basis, service kind and member.
  key(sto, "KEYOSNOV", {"VRSTOBRACUNA", "VRSTAOBVEZNIKA", "OSNOVOBRA", "STAZ", "CLANDN"}, Primary | Unique, "Osnov");

  auto& opc = b.keyed("TBOPCINE", "OPC", {KDM_FIELDS_TBOPCINE(KDM_FIELD_DEF)});
  // With Auto, a zero REDBROJ on insert or prime is replaced by the largest stored REDBROJ plus 1.
  key(opc, "KEYREDB", {"REDBROJ"}, Primary | Unique | Auto, "Redni broj");
  key(opc, "KEYSIFRA", {"SIFRA"}, Unique, "OPC:KeySifra");
  key(opc, "KEYNAZIV", {"NAZIV"}, Unique, "Naziv općine");

  auto& vez = b.keyed("VEZNATAB", "VEZ", {KDM_FIELDS_VEZNATAB(KDM_FIELD_DEF)});
  // VEZNATAB is reachable in three orders, one starting with each of VOB, VOI and OO. Each order
  // has a key whose first component matches one parent relation.
  key(vez, "KEYVOB_VOI", {"VOB", "VOI", "OO"}, Primary | Unique, "VEZ:KeyVOB_VOI");
  key(vez, "KEYVOI_OO", {"VOI", "OO", "VOB"}, Unique | ExcludeEmpty, "VEZ:keyVOI_OO");
  key(vez, "KEYOO_VOB", {"OO", "VOB", "VOI"}, Unique | ExcludeEmpty, "VEZ:KeyOO_VOB");

  auto& sta1 = b.keyed("STABLO01", "STA1", {KDM_FIELDS_STABLO01(KDM_FIELD_DEF)});
  key(sta1, "KEYSIFRA", {"VOB"}, Primary | Unique, "STA1:KeySifra");
  auto& sta2 = b.keyed("STABLO02", "STA2", {KDM_FIELDS_STABLO02(KDM_FIELD_DEF)});
  key(sta2, "KEYVOB_VOI", {"VOB", "VOI"}, Primary | Unique, "STA2:KeyVOB_VOI");
  auto& sta3 = b.keyed("STABLO03", "STA3", {KDM_FIELDS_STABLO03(KDM_FIELD_DEF)});
  key(sta3, "KEYOO", {"VOB", "VOI", "OO"}, Primary | Unique, "STA3:KeyOO");

  auto& pgr = b.keyed("TBPOPGRE", "PGR", {KDM_FIELDS_TBPOPGRE(KDM_FIELD_DEF)});
  key(pgr, "KEYREDBROJ", {"REDBROJ"}, Primary | Unique | Auto, "PGR:KeyRedbroj");

  auto& apl = b.keyed("APLPARAM", "APL", {KDM_FIELDS_APLPARAM(KDM_FIELD_DEF)});
  key(apl, "KEYRB", {"RB"}, Primary | Unique, "Redni broj apl datoteke");
  // Defaults are text values parsed into a fresh record by prime: RB becomes 1 and MB02 "000".
  apl.defaults = {{field(apl, "RB"), "1"}, {field(apl, "MB02"), "000"}};

  b.text("TEXTSIF", "TEK", "TEXTSIF.TXT", {KDM_FIELDS_TEXTSIF(KDM_FIELD_DEF)});

  // Working records.
  auto& osi2 = b.keyed("TBOSIGU1", "OSI2", {KDM_FIELDS_TBOSIGUR(KDM_FIELD_DEF)});
  key(osi2, "KEYOBRGODMJE", {"KONVEZA", "JMBG", "OBRRAZD2", "OSNOVA1", "OSNOVA3", "CLANDN"}, Dup,
      "Obračunska godina i mjesec");
  key(osi2, "KEYPREZIME", {"KONVEZA", "PREZIME", "JMBG", "OSNOVA1", "OSNOVA3"}, Dup | ExcludeEmpty, "OSI2:keyPrezime");
  yearRange(osi2, "GODOBRA");

  auto& osi3 = b.keyed("TBOSIGU2", "OSI3", {KDM_FIELDS_TBOSIGU2(KDM_FIELD_DEF)});
  key(osi3, "KEYPREZIME", {"PREZIME", "OBRRAZD1", "OSNOVA1", "OSNOVA3", "OBRRAZD2"}, Dup, "Prezime i ime");
  yearRange(osi3, "GODOBRA");
  auto& osi4 = b.keyed("TBOSIGU3", "OSI4", {KDM_FIELDS_TBOSIGU3(KDM_FIELD_DEF)});
  key(osi4, "KEYPREZIME", {"PREZIME", "OBRRAZD1", "OSNOVA1", "OSNOVA3", "OBRRAZD2"}, Dup, "Prezime i ime");
  yearRange(osi4, "GODOBRA");

  auto& gre = b.keyed("TBGRESKE", "GRE", {KDM_FIELDS_TBGRESKE(KDM_FIELD_DEF)});
  key(gre, "KEYREDBROJ", {"RB"}, Primary | Unique | Auto, "GRE:KeyRedBroj");
  key(gre, "KEYTIP", {"TIP", "RB"}, Dup, "GRE:KeyTip");
  yearRange(gre, "GODOBRA");

  auto& tbt = b.keyed("TBTMPDAT", "TBT", {KDM_FIELDS_TBTMPDAT(KDM_FIELD_DEF)});
  key(tbt, "KEYIDENTIKATOR", {"IDENTIFIKATOR"}, Primary | Unique, "TBT:KeyIdentikator");

  auto& ulz = b.keyed("TBIZLAZ", "ULZ", {KDM_FIELDS_TBIZLAZ(KDM_FIELD_DEF)});
  key(ulz, "KEYVRSTA", {"REDBROJ"}, Primary | Unique | Auto, "ULZ:KeyVrsta");
  // The records with findings in their order, for their review: a filter
  // would read the whole result of a large file to count them.
  key(ulz, "KEYGRESKA", {"GRESKA", "REDBROJ"}, Dup, "ULZ:KeyGreska");
  auto& ulz1 = b.keyed("TBIZLAZ1", "ULZ1", {KDM_FIELDS_TBIZLAZ1(KDM_FIELD_DEF)});
  key(ulz1, "KEYVRSTA", {"REDBROJ", "KOLONA"}, Dup, "ULZ1:KeyVrsta");

  auto& zap = b.keyed("ZAP2004", "ZAP", {KDM_FIELDS_ZAP2004(KDM_FIELD_DEF)});
  // A neverCreated label gets no table from createSchema, and opening it fails with FileNotFound
  // unless the table already exists.
  zap.neverCreated = true;
  key(zap, "KEYOSOBA", {"JMBG"}, Dup, "ZAP:KEYOSOBA");
  key(zap, "KEYRBRFIRME", {"REDBROJ", "JMBG", "DODANA"}, Dup | ExcludeEmpty, "ZAP:KEYRBRFIRME");
  key(zap, "KEYPREZIME", {"PREZIME"}, Dup, "ZAP:KEYPREZIME");

  b.text("TBVALTA", "VAL", "TBVALTA.TXT", {KDM_FIELDS_TBVALTA(KDM_FIELD_DEF)});
  b.text("TBVALTA1", "TBR", "TBVALTA1.TXT", {KDM_FIELDS_TBVALTA1(KDM_FIELD_DEF)});
  // Declares five text files, one per character. For '3' that gives label TBSLOG3, prefix SL3,
  // disk TBSLOG3.TXT, with the TBVALTA field list.
  for (char t : std::string("03579"))
    b.text(std::string("TBSLOG") + t, std::string("SL") + t, std::string("TBSLOG") + t + ".TXT",
           {KDM_FIELDS_TBVALTA(KDM_FIELD_DEF)});
  b.text("TBIZLAZ2", "ULZ11", "TBIZLAZ2.TXT", {KDM_FIELDS_TBIZLAZ2(KDM_FIELD_DEF)});
  b.text("TEKSTDAT", "TXT", "TEKSTDAT.TXT", {KDM_FIELDS_TEKSTDAT(KDM_FIELD_DEF)});

  return std::move(b.labels);
}

// Each relation names parent fields that are matched one-to-one with child fields, plus the child
// key whose order a cascading delete follows.
std::vector<RelationDef> buildRelations() {
  auto rel = [](std::string parent, std::vector<std::string> pf, std::string child, std::vector<std::string> cf,
                std::string childKey, bool cascade) {
    RelationDef r;
    // Labels are resolved through findLabel, which reads catalogue(), so the label list must
    // already be complete.
    const LabelDef* p = findLabel(parent);
    const LabelDef* c = findLabel(child);
    for (auto& f : pf) r.parentFields.push_back(field(*p, f));
    for (auto& f : cf) r.childFields.push_back(field(*c, f));
    r.parent = std::move(parent);
    r.child = std::move(child);
    r.childKey = std::move(childKey);
    r.cascadeDelete = cascade;
    return r;
  };
  // Only the first two relations cascade: deleting an obligor deletes its employees, and deleting
  // an accounting header deletes its insured rows.
  return {
      rel("TBPOSLOD", {"REDBROJ"}, "TBZAPOSL", {"REDBROJ"}, "KEYRBRFIRME", true),
      rel("TBOBRAZA", {"KONVEZA"}, "TBOSIGUR", {"KONVEZA"}, "KEYOBRGODMJE", true),
      rel("TBZAPOSL", {"JMBG"}, "TBOSIGUR", {"JMBG"}, "KEYJMBG", false),
      rel("TBVRSOBV", {"SIFRA"}, "VEZNATAB", {"VOB"}, "KEYVOB_VOI", false),
      rel("TBVRSOBV", {"SIFRA"}, "STABLO02", {"VOB"}, "KEYVOB_VOI", false),
      rel("TBVRSUPL", {"SIFRA"}, "VEZNATAB", {"VOI"}, "KEYVOI_OO", false),
      rel("TBOSNOBR", {"SIFRA"}, "VEZNATAB", {"OO"}, "KEYOO_VOB", false),
      rel("STABLO02", {"VOB", "VOI"}, "STABLO03", {"VOB", "VOI"}, "KEYOO", false),
      rel("TBPOPGRE", {"REDBROJ"}, "TBGRESKE", {"TIP"}, "KEYTIP", false),
      rel("TBIZLAZ", {"REDBROJ"}, "TBIZLAZ1", {"REDBROJ"}, "KEYVRSTA", false),
  };
}

}  // namespace

// Accepts a name either bare or qualified by the label's prefix. For TBPOSLOD, "pos:REDBROJ" and
// "REDBROJ" both resolve to REDBROJ. Returns -1 when no field matches.
int LabelDef::fieldIndex(const std::string& name) const {
  std::string_view n = name;
  std::string pre = prefix + ":";
  // The qualifier is stripped only when text follows it, so "POS:" alone is looked up as it
  // stands. The uppercased head is compared with the prefix as declared, and every prefix here is
  // declared in capitals.
  if (n.size() > pre.size() && upper(n.substr(0, pre.size())) == pre) n.remove_prefix(pre.size());
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (collate(fields[i].name, n) == 0) return static_cast<int>(i);
  return -1;
}

// Uses the same prefix rule as fieldIndex, so "VOB:KEYSIFRA" and "KEYSIFRA" name the same key;
// nullptr when there is none.
const KeyDef* LabelDef::key(const std::string& name) const {
  std::string_view n = name;
  std::string pre = prefix + ":";
  if (n.size() > pre.size() && upper(n.substr(0, pre.size())) == pre) n.remove_prefix(pre.size());
  for (auto& k : keys)
    if (collate(k.name, n) == 0) return &k;
  return nullptr;
}

// Returns the first check declared for the field; nullptr means the field is unchecked.
const Validation* LabelDef::validation(int field) const {
  for (auto& v : validations)
    if (v.field == field) return &v;
  return nullptr;
}

// Returns the first key flagged primary, or nullptr for labels without one, such as the text
// files.
const KeyDef* LabelDef::primaryKey() const {
  for (auto& k : keys)
    if (k.primary) return &k;
  return nullptr;
}

// The sum of all field widths, i.e. the length of one fixed-position line. Fields of widths 4, 13
// and 30 give 47.
int LabelDef::lineWidth() const {
  int w = 0;
  for (auto& f : fields) w += f.width;
  return w;
}

std::vector<std::size_t> LabelDef::widths() const {
  std::vector<std::size_t> w;
  for (auto& f : fields) w.push_back(static_cast<std::size_t>(f.width));
  return w;
}

// Built on first use. C++ makes the static's initialization run once, even under concurrent first
// calls.
const std::vector<LabelDef>& catalogue() {
  static const std::vector<LabelDef> all = build();
  return all;
}

const std::vector<RelationDef>& relations() {
  // Forces the catalogue to be built first, because buildRelations looks labels up through
  // findLabel.
  static const std::vector<RelationDef> all = buildRelations();
  return all;
}

// Linear search compared with collate; nullptr for an unknown label, which RecordFile reports when
// the file is opened.
const LabelDef* findLabel(const std::string& label) {
  for (auto& l : catalogue())
    if (collate(l.label, label) == 0) return &l;
  return nullptr;
}

}  // namespace kdm
