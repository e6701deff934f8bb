/*
 * Builds the printed error report from the findings of the last formal check. IzvjesceOgreskama
 * opens TBIZLAZ1 in KEYVRSTA order and fills a ListingHead from errorReportHeader, a column line
 * and a width. It hands that head to the sink with begin, then passes each stored finding through
 * readListing to the sink. errorReportLines turns one finding into fixed columns, using pictures
 * that are parsed once and shared by every call.
 */
#include "submission/error_report.h"

#include "data/picture.h"
#include "platform/text.h"
#include "submission/check_review.h"

namespace kdm {

namespace {

struct Pictures {
  Picture s1 = *parsePicture("s1"), s10 = *parsePicture("s10"), s50 = *parsePicture("s50"), s70 = *parsePicture("s70");
};
// The function-local static parses the four pictures on the first call only; every later line
// reuses them.
const Pictures& pic() {
  static const Pictures p;
  return p;
}

// Redak (5), Kolona (10), Tip (3), the record's name (50), the message (70).
constexpr std::size_t kMessageColumn = 5 + 1 + 10 + 1 + 3 + 1 + 50 + 1;
// Each message piece is 70 characters wide. The message starts at column 72 (5+1+10+1+3+1+50+1),
// so a full line is 142 characters, which is the width given to the listing head.
constexpr std::size_t kPieceWidth = 70;

}  // namespace

std::vector<std::string> errorReportLines(const TBIZLAZ1& f) {
  // A record number of more than five digits keeps them all, as in
  // TBIZLAZ2.TXT, rather than turning into '#'.
  std::vector<std::string> lines{padLeft(std::to_string(f.REDBROJ), 5) + " " + format(pic().s10, f.KOLONA) + " " +
                                 padRight(format(pic().s1, f.TIP), 3) + " " + format(pic().s50, f.PREZIME) + " " +
                                 format(pic().s70, midChars(f.GRESKA, 0, kPieceWidth))};
  // This is the second 70-character piece of the message. The stored message is cut at 140
  // characters by runFormalCheck, so two lines always hold all of it.
  const std::string_view rest = midChars(f.GRESKA, kPieceWidth, kPieceWidth);
  // The 72 blanks put the continuation directly under the first piece of the message.
  if (!isBlank(rest)) lines.push_back(std::string(kMessageColumn, ' ') + format(pic().s70, rest));
  return lines;
}

bool IzvjesceOgreskama(DataStore& store, ListingSink& sink, Reporter& out) {
  File<TBIZLAZ1> findings(store);
  Error e = findings.open();
  // setStart is tried only after a successful open, and either failure is reported with the same
  // text.
  if (!e) e = findings.setStart("KEYVRSTA");
  if (e) {
    out.message("Greška kod otvaranja TBIZLAZ1 " + e.text);
    return false;
  }
  const ErrorReportHeader h = errorReportHeader(store);
  ListingHead head;
  head.title = "IZVJEŠĆE O GREŠKAMA FORMALNE KONTROLE";
  head.heading = {
      "Ovlaštena osoba MB/MBG: " + h.numbers,
      "Naziv: " + h.name,
      "Adresa: " + h.address,
      "Osoba za kontakt: " + h.contact,
      "Obveznik MB: " + h.formMb + "   MBG: " + h.formMbg + "   Redni broj obrasca: " + h.serial,
      "Naziv obveznika: " + h.formName,
      "Vrsta obračuna: " + h.paymentKind + "   Vrsta obveznika: " + h.obligorKind +
          "   Mjesec i godina obračuna: " + h.monthYear,
  };
  // The blank run of 50 keeps the header aligned with the 50-character name column of
  // errorReportLines.
  head.columns = {"Redak " + padRight("Kolona", 10) + " Tip " + std::string(50, ' ') + " Opis greške"};
  head.printedAt = printedAt();
  head.width = static_cast<int>(kMessageColumn + kPieceWidth);
  sink.begin(head);

  // The lambda returns true for every record, so the sink receives every finding in key order.
  return readListing(findings, sink, out, findings.count(), [&](const TBIZLAZ1& rec) {
    sink.record(errorReportLines(rec));
    return true;
  });
}

}  // namespace kdm
