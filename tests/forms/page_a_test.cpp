// Page A read for its window with the globals of its printouts, a form
// chosen from the list, and a form deleted with its page-B rows only.
#include <gtest/gtest.h>

#include "data/records.h"
#include "data/run_unit.h"
#include "forms/page_a.h"
#include "temp_dir.h"

namespace kdm {

// Fixture for the page-A tests: an empty store, the globals the page-A functions read and set, and
// a reporter that collects their messages.
class PageA : public testing::Test {
 protected:
  test::EmptyStore s;
  Globals GLO;
  CollectingReporter out;

  // Writes one page-A record and `rows` page-B rows for `konVeza`, whose first seven characters
  // become the identifier and the rest the type (e.g. "001500101" gives "0015001" and "01"). Each
  // page-B JMBG gets the row index appended, and a false return from open/add means success.
  void form(const std::string& konVeza, const std::string& jmbg, const std::string& mb02, int rows) {
    File<TBOBRAZA> a(*s.store);
    ASSERT_FALSE(a.open());
    a.rec.IDENTIFIKATOR = konVeza.substr(0, 7);
    a.rec.VRSUPLA = konVeza.substr(7);
    a.rec.KONVEZA = konVeza;
    a.rec.OBRGOD = "2005";
    a.rec.OBRMJE = "05";
    a.rec.MB01 = "12345679";
    a.rec.MB02 = mb02;
    a.rec.JMBG = jmbg;
    ASSERT_FALSE(a.add());
    File<TBOSIGUR> osi(*s.store);
    ASSERT_FALSE(osi.open());
    for (int i = 0; i < rows; ++i) {
      osi.rec = TBOSIGUR{};
      osi.rec.KONVEZA = konVeza;
      osi.rec.JMBG = "010199033000" + std::to_string(i);
      ASSERT_FALSE(osi.add());
    }
  }
  // Counts page-B rows of one form by starting at KONVEZA on KEYOBRGODMJE and stepping until the
  // key changes or the file ends.
  std::int64_t rowsOf(const std::string& konVeza) {
    File<TBOSIGUR> osi(*s.store);
    osi.open();
    osi.rec.KONVEZA = konVeza;
    osi.set("KEYOBRGODMJE");
    std::int64_t n = 0;
    while (!osi.next() && osi.rec.KONVEZA == konVeza) ++n;
    return n;
  }
};

// MbObveznika is expected as MB01 and a space when MB02 is "0000", as MB01+MB02 otherwise, and as
// the JMBG when that is not all zeros. IspisKB starts at "N" so that its change to "D" is seen.
TEST_F(PageA, ReadSetsThePrintoutGlobalsOrSaysTheFormIsMissing) {
  form("001500101", "0000000000000", "0000", 0);
  form("002501 01", "1234567890125", "0000", 0);
  form("003500101", "0000000000000", "0012", 0);
  struct {
    const char* konVeza;
    const char* idObrasca;
    const char* mbObveznika;
  } cases[] = {
      {"001500101", "5001", "12345679 "},
      {"002501 01", "501 ", "1234567890125"},
      {"003500101", "5001", "123456790012"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.konVeza);
    GLO.KonVeza = c.konVeza;
    GLO.IspisKB = "N";
    TBOBRAZA a;
    ASSERT_TRUE(readPageA(GLO, *s.store, a, out));
    EXPECT_EQ(a.KONVEZA, c.konVeza);
    EXPECT_EQ(GLO.IdObrasca, c.idObrasca);
    EXPECT_EQ(GLO.MbObveznika, c.mbObveznika);
    EXPECT_EQ(GLO.IspisKB, "D");
  }
  EXPECT_TRUE(out.messages.empty());
  // The missing form is named from the identifier ("0075003" gives "5003") and the firm padded to
  // three digits (7 gives "007"). The stale NAZIV must be cleared.
  GLO.Firma = 7;
  GLO.Identifikator = "0075003";
  GLO.KonVeza = "007500301";
  TBOBRAZA a;
  a.NAZIV = "stale";
  EXPECT_FALSE(readPageA(GLO, *s.store, a, out));
  EXPECT_EQ(out.messages, std::vector<std::string>{"Nema obrasca 5003 za firmu 007"});
  EXPECT_TRUE(a.NAZIV.empty());
}

TEST_F(PageA, ChoosingAFormMakesItTheCurrentOne) {
  TBOBRAZA a;
  a.IDENTIFIKATOR = "0025012";
  a.OBRGOD = "2005";
  a.OBRMJE = "11";
  a.KONVEZA = "002501201";
  chooseForm(GLO, a);
  EXPECT_EQ(GLO.Identifikator, "0025012");
  EXPECT_EQ(GLO.ObrGodina, 2005);
  EXPECT_EQ(GLO.ObrMjesec, 11);
  EXPECT_EQ(GLO.KonVeza, "002501201");
}

// Both forms share identifier 0015001 and differ only in type, so the delete has to match the
// whole KONVEZA.
TEST_F(PageA, DeletingAFormTakesItsRowsAndNoOthers) {
  form("001500101", "0000000000000", "0000", 3);
  form("001500102", "0000000000000", "0000", 2);  // same identifier, another type
  ASSERT_TRUE(deleteForm(*s.store, "001500101", out));
  EXPECT_EQ(rowsOf("001500101"), 0);
  EXPECT_EQ(rowsOf("001500102"), 2);
  File<TBOBRAZA> a(*s.store);
  a.open();
  EXPECT_EQ(a.count(), 1);
  // A form that is gone cannot be deleted again; one being formed is held.
  EXPECT_FALSE(deleteForm(*s.store, "001500101", out));
  ASSERT_EQ(out.messages.size(), 1u);
  EXPECT_EQ(out.messages[0].rfind("Greška kod brisanja TBOBRAZA: ", 0), 0u) << out.messages[0];
  // A second handle on the same directory holds TBOSIGUR, so the delete fails and the form keeps
  // both of its rows.
  std::unique_ptr<DataStore> other;
  ASSERT_FALSE(DataStore::open(s.dir.path(), false, other));
  RunUnit run(*other);
  ASSERT_FALSE(run.hold({"TBOSIGUR"}));
  EXPECT_FALSE(deleteForm(*s.store, "001500102", out));
  EXPECT_EQ(rowsOf("001500102"), 2);
}

}  // namespace kdm
