#include <gtest/gtest.h>

#include <sstream>

#include "data/table_csv.h"
#include "data/text_label.h"
#include "platform/csv.h"
#include "temp_dir.h"

namespace kdm {

class TableCsv : public testing::Test {
 protected:
  test::EmptyStore s;
  std::string exported(const std::string& label, const std::string& key = "") {
    const LabelDef* def = findLabel(label);
    std::ostringstream out;
    // An empty key passes `nullptr`, which gives the default order; the first test shows this to
    // be `REDBROJ` order.
    EXPECT_FALSE(exportCsv(*s.store, *def, key.empty() ? nullptr : def->key(key), out));
    return out.str();
  }
  Error import(const std::string& label, const std::string& csv, std::int64_t* n = nullptr) {
    std::int64_t stored = 0;
    Error e = importCsv(*s.store, *findLabel(label), csv, stored);
    // `n` is optional, so the checks that only need the error can leave it out.
    if (n) *n = stored;
    return e;
  }
};

TEST_F(TableCsv, ImportSubsetInAnyOrderThenExportInKeyOrder) {
  std::int64_t n = 0;
  // `REDBROJ` is not given, so rows are numbered 1 to 3 in input order. The quoted "0019" keeps
  // its leading zeros, and the empty `POREZ` exports as 0.00. Decimals always export with two
  // places, so 20.5 becomes 20.50.
  ASSERT_FALSE(import("TBOPCINE",
                      "SIFRA,NAZIV,POREZ\n"
                      "1333,ZAGREB,23\n"
                      "\"0019\",\"ANDRIJAŠEVCI\",20.5\n"
                      "3433,\"SPLIT, GRAD\",\n",
                      &n));
  EXPECT_EQ(n, 3);
  EXPECT_EQ(exported("TBOPCINE"),
            "REDBROJ,GRAD,NAZIV,SIFRA,POREZ,PRIREZ\r\n"
            "1,,ZAGREB,1333,23.00,0.00\r\n"
            "2,,ANDRIJAŠEVCI,0019,20.50,0.00\r\n"
            "3,,\"SPLIT, GRAD\",3433,0.00,0.00\r\n");
  // `KEYNAZIV` sorts by name: ANDRIJAŠEVCI, then SPLIT, GRAD, then ZAGREB, which is rows 2, 3, 1.
  EXPECT_EQ(exported("TBOPCINE", "KEYNAZIV"),
            "REDBROJ,GRAD,NAZIV,SIFRA,POREZ,PRIREZ\r\n"
            "2,,ANDRIJAŠEVCI,0019,20.50,0.00\r\n"
            "3,,\"SPLIT, GRAD\",3433,0.00,0.00\r\n"
            "1,,ZAGREB,1333,23.00,0.00\r\n");
}

TEST_F(TableCsv, DatesAndTrailingBlanksRoundTrip) {
  // The doubled quotes inside a quoted field unescape to `Obrt "Ana"`, and an empty date column
  // stays empty on export.
  ASSERT_FALSE(import("TBPOSLOD", "REDBROJ,NAZIV,DANOD,DANDO\n5,\"Obrt \"\"Ana\"\"\",2005-01-31,\n"));
  ASSERT_FALSE(import("VEZNATAB", "VOB,VOI,OO,OBRMJE,IZNOS8\n01,01,11,\">0  \",<=>0\n"));
  std::string pos = exported("TBPOSLOD");
  EXPECT_NE(pos.find("5,,,,\"Obrt \"\"Ana\"\"\",,,,,,0,0,2005-01-31,\r\n"), std::string::npos) << pos;
  // The stored ">0  " comes back as ">0": trailing blanks are dropped on export.
  EXPECT_NE(exported("VEZNATAB").find("01,01,11,>0,,,,,,,<=>0,,,\r\n"), std::string::npos);
}

TEST_F(TableCsv, FirstFailingRowNamedAndNothingStored) {
  struct Case {
    const char* csv;
    const char* message;
  } cases[] = {
      {"SIFRA,NAZIV\n1333,ZAGREB\n1333,SPLIT\n", "redak 3: Zapis s istim ključem već postoji: OPC:KeySifra"},
      {"SIFRA,NAZIV\n1333,ZAGREB\n12345,SPLIT\n", "redak 3: OPC:SIFRA: Tekst je duži od polja (duljina polja: 4)"},
      {"SIFRA,NAZIV,POREZ\n1333,ZAGREB,1.234\n", "redak 2: OPC:POREZ: \"1.234\" nije broj s dozvoljenim brojem decimala"},
      {"SIFRA,NAZIV,REDBROJ\n1333,ZAGREB,x\n", "redak 2: OPC:REDBROJ: \"x\" nije cijeli broj"},
      {"SIFRA,NAZIV\n1333,ZAGREB,EXTRA\n", "redak 2: redak ima polja: 3, a zaglavlje: 2"},
      {"SIFRA,NAME\n", "redak 1: TBOPCINE nema polje \"NAME\""},
      {"SIFRA,SIFRA\n", "redak 1: polje \"SIFRA\" navedeno je dvaput"},
      {"SIFRA,NAZIV\n1333,\"ZAGREB\n", "redak 2: polje u navodnicima nije zatvoreno"},
      {"SIFRA,NAZIV\n1333,ZAG\"REB\n", "redak 2: navodnik unutar polja koje nije u navodnicima"},
      {"SIFRA,NAZIV\n1333,\xFF\xFE\n", "redak 2: tekst nije u kodiranju UTF-8 (je li to datoteka CSV?)"},
      {"SIFRA,NAZIV\n1333,Ωmega\n", "redak 2: OPC:NAZIV: Tekst se ne može zapisati u kodnoj stranici 1250"},
      {"", "redak 1: nema retka zaglavlja"},
  };
  for (auto& c : cases) {
    std::int64_t n = -1;
    Error e = import("TBOPCINE", c.csv, &n);
    EXPECT_EQ(e.text, c.message) << c.csv;
  }
  // Every case above failed, so the table is still empty and only the header line remains.
  EXPECT_EQ(exported("TBOPCINE"), "REDBROJ,GRAD,NAZIV,SIFRA,POREZ,PRIREZ\r\n");
  EXPECT_EQ(import("TBOSIGUR", "GODOBRA\n2005\n2000\n").text, "redak 3: Obračunska godina mora biti od 2001 do 2100");
  // The only newline is the last character, which means only the header line was written.
  EXPECT_EQ(exported("TBOSIGUR").find('\n'), exported("TBOSIGUR").size() - 1);  // header only
}

TEST_F(TableCsv, TextLabelsExportTheirLines) {
  TextLabelFile f(*s.store, *findLabel("TBIZLAZ2"));
  ASSERT_FALSE(f.openEmpty());
  Record r(f.def());
  // `setText` takes field indices, and the export shows that 0, 2, 4 and 6 are `REDBROJ`,
  // `KOLONA`, `TIP` and `GRESKA`.
  r.setText(0, "   12");
  r.setText(2, "KD5IBRT");
  r.setText(4, "F");
  r.setText(6, "Poruka");
  ASSERT_FALSE(f.append(r));
  ASSERT_FALSE(f.close());
  // "   12" is quoted because of its leading blanks; leading blanks are kept while trailing ones
  // are dropped.
  EXPECT_EQ(exported("TBIZLAZ2"), "REDBROJ,ZNA1,KOLONA,ZNA2,TIP,ZNA3,GRESKA\r\n\"   12\",,KD5IBRT,,F,,Poruka\r\n");
  ASSERT_FALSE(f.openRead());
  Record back;
  ASSERT_TRUE(f.read(back));
  // Read back, the text is padded with blanks to the field's width of 70 characters.
  EXPECT_EQ(back.text(6), "Poruka" + std::string(64, ' '));
  // A text label can be exported, but an import into it is refused as `InvalidInput`.
  EXPECT_EQ(import("TBIZLAZ2", "REDBROJ\n1\n").kind(), ErrorCode::InvalidInput);
}

TEST(Csv, FieldsQuotedOnlyWhenNeeded) {
  // A field is quoted only when it holds a comma, a quote, a line break or a leading blank; quotes
  // inside are doubled and an empty field stays bare.
  EXPECT_EQ(csvLine({"a", "b,c", "d\"e", " f", "", "g\nh"}), "a,\"b,c\",\"d\"\"e\",\" f\",,\"g\nh\"\r\n");
  // Inside quotes a CRLF belongs to the field, so the first record spans two physical lines.
  CsvReader r("a,\"b\r\nc\",d\r\n\"\"\r\n");
  std::vector<std::string> f;
  ASSERT_TRUE(r.next(f));
  EXPECT_EQ(f, (std::vector<std::string>{"a", "b\r\nc", "d"}));
  ASSERT_TRUE(r.next(f));
  EXPECT_EQ(r.line(), 3u);
  EXPECT_EQ(f, (std::vector<std::string>{""}));
  EXPECT_FALSE(r.next(f));
}

}  // namespace kdm
