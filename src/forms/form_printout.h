// Page A and the B pages of a form as they are printed on the paper form.
//
// Page A puts every character of a value in a box of its own, so what it
// prints is a set of fixed-width texts, one character a box, with blanks
// for the boxes that stay empty (no MBG, no second part of the MB, no
// control number). The B pages are a table of twelve rows a sheet, read
// from the print file TBOSIGU1: the rows of one form copied from TBOSIGUR
// and padded with filler rows to whole sheets, so a half-empty last sheet
// still shows its empty lines. Everything printed is formatted here with
// the display pictures; the printing only places it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/record_layer.h"
#include "data/records.h"
#include "platform/report.h"

namespace kdm {

inline constexpr int kRowsPerSheet = 12;
// The JMBG of a filler row starts with this; its last two digits count the fillers.
inline constexpr const char* kFillerJmbg = "99999999999";

// Page A, each text as many characters as it has boxes.
struct PageAPrint {
  std::string identifier;  // 4: characters 4-7 of the identifier, or 5-7 and an empty box
  std::string month;       // 2
  std::string year;        // 4
  std::string type;        // 2: type of calculation
  std::string persons;     // 5, "N05"
  std::string pages;       // 5, "N05"; empty when the control number is printed
  std::string mb01;        // 8, empty for "00000000"
  std::string mb02;        // 4, empty for "0000"
  std::string mbg;         // 13, empty for "0000000000000"
  std::string name;
  std::string address;
  std::string obligorType;            // 2
  std::array<std::string, 5> amounts;  // III.1-III.5, 12 each, "N_12`2"
  std::string payYear;                 // 4, empty when GODPLA is "0000"
  std::string payMonth;                // 2
  std::array<std::string, 4> control;  // four groups of ten, empty without the control number
};

PageAPrint pageAPrint(const TBOBRAZA& a, bool withControlNumber);

using PageASink = std::function<bool(const PageAPrint&)>;

// Astrana01: page A of the form GLO.KonVeza, with its control number when
// GLO.IspisKB is "D". A missing form gives "Nema obrasca ..." and nothing
// is printed. Afterwards GLO.IspisKB is "D" again.
bool Astrana01(Globals& GLO, DataStore& store, const PageASink& page, Reporter& out);

// Astrana01VisePuta: page A of every form of the current submission
// (TBTMPDAT in the order of its key), a sheet each, with the control
// number unless GLO.IspisKB is "N". An entry whose form is gone is named in
// a message and left out; false when nothing was printed.
bool Astrana01VisePuta(const Globals& GLO, DataStore& store, const PageASink& page, Reporter& out);

// "Stranica &B" and "Stranica B-2": TBOSIGU1 emptied and filled with the
// page-B rows of GLO.KonVeza in the order of OSI:KEYOBRGODMJE, then filler
// rows to a multiple of twelve (named "ŠŠŠ..." for the alphabetical
// printout). Sets GLO.IdObrasca and GLO.MbObveznika from the form. False,
// reported, when the form is gone or the print file cannot be filled;
// refused while another printout fills it.
bool preparePageB(Globals& GLO, DataStore& store, bool alphabetical, Reporter& out);

// One printed row of a B page; a filler row has every text empty.
struct PageBRow {
  int sheet = 1;             // "Broj stranice:"
  bool filler = false;
  std::string number;        // "Red. broj", "n4", only on a person's first row
  std::string mbg;           // 13
  std::string name;
  std::string municipality;  // 4
  std::string basis;         // OSNOVA1 + OSNOVA3
  std::string from, to;      // "N02"
  std::array<std::string, 5> amounts;  // IV.7-IV.11, "N-12.`2"
};

// What stands above the rows of every B page.
struct PageBHead {
  std::string idObrasca;    // "Identifikator obrasca", 4
  std::string mbObveznika;  // "MB/MBG obveznika", 13
};

// Where the rows of the B pages go: the printing paints them, a test keeps them.
class PageBSink {
 public:
  virtual ~PageBSink() = default;
  virtual void begin(const PageBHead& head) = 0;
  // False when the user cancelled: the reading stops.
  virtual bool row(const PageBRow& row) = 0;
};

// Keeps the rows of the B pages, to paint them again or to compare them.
class CollectedPageB : public PageBSink {
 public:
  void begin(const PageBHead& h) override { head = h; }
  bool row(const PageBRow& r) override {
    rows.push_back(r);
    return true;
  }
  // Hands everything kept to another sink, as it was read.
  void replay(PageBSink& to) const;

  PageBHead head;
  std::vector<PageBRow> rows;
};

// StranaB01 (JMBG order) and StranaB03abeceda (names): the rows of
// TBOSIGU1 for GLO.KonVeza under the heading of GLO.IdObrasca and
// GLO.MbObveznika, persons numbered from 1, twelve rows a sheet. The
// filler rows come after every person in both orders.
bool readPageB(const Globals& GLO, DataStore& store, bool alphabetical, PageBSink& sink, Reporter& out);

// Runs `work` (filling the print file and reading it) while this printout
// holds TBOSIGU1 against every other; false, reported, when another holds it.
bool holdingPrintFile(DataStore& store, Reporter& out, const std::function<bool()>& work);

// "Stranica &B" and "Stranica B-2" whole: the print file filled and read,
// held against another printout from the first row to the last.
bool printPageB(Globals& GLO, DataStore& store, bool alphabetical, PageBSink& sink, Reporter& out);

}  // namespace kdm
