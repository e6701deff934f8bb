// Printing to PDF: the B pages of one form of many rows (default 12,000
// rows, 1,000 sheets) and page A of every form of a submission (default
// 200 forms), each written as `kdm print` writes it. It prints the time of
// each and the peak memory after a quarter of the rows and after all of
// them, so a growth with the sheet count shows.
//   KDM_BENCH_PRINT_ROWS, KDM_BENCH_PRINT_FORMS: the sizes.
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>

#include "bench_support.h"
#include "print/printouts.h"

using namespace kdm;
using namespace kdm::bench;

namespace {

// Page A of form `id` and, for the first, its page-B rows, with plain
// statements in one transaction: the fixture, not what is measured.
void fill(DataStore& store, long forms, long rows) {
  sqlite3* db = store.db().handle();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* a = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO TBOBRAZA (IDENTIFIKATOR,VRSUPLA,KONVEZA,OBRGOD,OBRMJE,MB01,MB02,JMBG,NAZIV,ADRESA,"
                     "VRSTOBVEZNIKA,BROJOSIG,BROJSTRANA,IZNOS7,KONZNAK,GODPLA,MJEPLA) VALUES (?1,'01',?1||'01','2005',"
                     "'05','12345679','0000','0000000000000','Obveznik Čavlić '||?1,'Šetalište 1','01',?2,?3,"
                     "12345678900,'ABCDEFGHIJ-KLMNOPQRST-UVWXYZ0123-456789ABCD','2005','06')",
                     -1, &a, nullptr);
  sqlite3_stmt* t = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO TBTMPDAT (FIRMA,IDENTIFIKATOR) VALUES (?1,?2||'01')", -1, &t, nullptr);
  for (long f = 0; f < forms; ++f) {
    char id[8];
    std::snprintf(id, sizeof id, "%03ld5%03ld", f % 999 + 1, f / 999 + 1);
    sqlite3_bind_text(a, 1, id, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(a, 2, f == 0 ? rows : 1);
    sqlite3_bind_int64(a, 3, f == 0 ? (rows + 11) / 12 : 1);
    sqlite3_step(a);
    sqlite3_reset(a);
    sqlite3_bind_int64(t, 1, f % 999 + 1);
    sqlite3_bind_text(t, 2, id, -1, SQLITE_TRANSIENT);
    sqlite3_step(t);
    sqlite3_reset(t);
  }
  sqlite3_stmt* o = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO TBOSIGUR (IDENTIFIKATOR,VRSUPL,KONVEZA,JMBG,PREZIME,OPCINA,OSNOVA1,OSNOVA3,"
                     "OBRRAZD1,OBRRAZD2,IZNOS7,IZNOS8,IZNOS9,IZNOS10,IZNOS11,RBOSOB) VALUES ('0015001','01',"
                     "'001500101',?1,?2,'1333','11','0',1,31,?3,?3,?3/5,?3/20,?3/2,'00001')",
                     -1, &o, nullptr);
  for (long i = 0; i < rows; ++i) {
    std::string jmbg = std::to_string(1000000000000L + i);
    std::string name = "Prezime " + std::to_string((i * 7919) % rows) + " Žužić";
    sqlite3_bind_text(o, 1, jmbg.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(o, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(o, 3, (150000 + i % 1000) * 10000);
    sqlite3_step(o);
    sqlite3_reset(o);
  }
  sqlite3_finalize(a);
  sqlite3_finalize(t);
  sqlite3_finalize(o);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

double timed(const print::PrintJob& job, const std::string& pdf, long* kib) {
  Quiet out;
  auto t0 = Clock::now();
  if (!print::writePdf(job, pdf, out)) std::abort();
  double s = since(t0);
  if (kib) *kib = peakKiB();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const long rows = envOr("KDM_BENCH_PRINT_ROWS", 12000);
  const long forms = envOr("KDM_BENCH_PRINT_FORMS", 200);

  DataDir quarter, whole;
  fill(*quarter.store, 1, rows / 4);
  fill(*whole.store, forms, rows);
  Globals GLO;
  GLO.KonVeza = "001500101";
  GLO.Identifikator = "0015001";
  GLO.Firma = 1;

  long kibQuarter = 0, kibWhole = 0;
  const std::string pdf = whole.path + "/b.pdf";
  double sq = timed(print::pageBJob(GLO, *quarter.store, false), quarter.path + "/b.pdf", &kibQuarter);
  double sb = timed(print::pageBJob(GLO, *whole.store, false), pdf, &kibWhole);
  long pdfKiB = static_cast<long>(std::filesystem::file_size(pdf) / 1024);
  double sa = timed(print::pagesAJob(GLO, *whole.store), whole.path + "/a.pdf", nullptr);
  double sn = timed(print::pageBJob(GLO, *whole.store, true), whole.path + "/b2.pdf", nullptr);

  std::printf("B pages, %ld rows (%ld sheets): %.2f s (limit 10 s); by name %.2f s\n", rows, (rows + 11) / 12, sb, sn);
  std::printf("B pages, %ld rows: %.2f s\n", rows / 4, sq);
  std::printf("peak memory after %ld rows %ld KiB, after %ld rows %ld KiB (PDF %ld KiB)\n", rows / 4, kibQuarter, rows,
              kibWhole, pdfKiB);
  std::printf("page A of %ld forms: %.2f s (limit 5 s)\n", forms, sa);
  return 0;
}
