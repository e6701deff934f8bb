/*
 * Presents the stored result of a formal check: reassembles each 250-character record from its
 * five pieces, breaks it into labelled fields, writes the findings to TBIZLAZ2.TXT, reads and
 * stores single records, and gathers the error-report header. The record type is always the last
 * character of the reassembled text, and the layout and label list chosen by it must agree field
 * by field. Reads go through readRow, which finds a row by REDBROJ on key KEYVRSTA. Writes hold
 * their table through a RunUnit first, so a concurrent check cannot interleave with them.
 */
#include "submission/check_review.h"

#include "data/run_unit.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/textfile.h"
#include "submission/fixed_layout.h"
#include "submission/submission_file.h"

namespace kdm {
namespace {

// Width of each stored piece, and the most characters a breakdown value shows.
constexpr std::size_t kPiece = 50;

struct TypeLabels {
  char type;
  const char* title;
  std::vector<const char*> labels;  // one per field of the type's layout, in order
};

// The labels name the fields as the review shows them: "N KD3IOST" is
// KD3IOSN and "C KD5PRIM" is KD5IMPR.
const std::vector<TypeLabels>& allLabels() {
  // Built once, on first use. Each list must have at least as many labels as its type's layout has
  // fields (up to kBreakdownRows), because fieldBreakdown indexes it without a bound check.
  static const std::vector<TypeLabels> labels = {
      {'0', "POČETNI SLOG FORMATA - tip sloga 0",
       {"N KD0MBOO", "N KD0MBGO", "C KD0NAOB", "C KD0ADOB", "C KD0OSOB", "C KD0TELE", "C KD0MAIL", "C KD0DTMN",
        "C KD0OFOR", "C KD0REZE", "N KD0TIPS"}},
      {'3', "VODEĆI SLOG JEDNOG OBRASCA - tip sloga 3",
       {"N KD3MBOO", "N KD3MBGO", "N KD3RBSU", "C KD3NAOB", "C KD3ADOB", "N KD3VROB", "N KD3MMGG", "N KD3VROI",
        "N KD3BROS", "N KD3IBRT", "N KD3IOST", "N KD3IST1", "N KD3IST2", "N KD3INET", "N KD3IGMM", "C KD3REZE",
        "N KD3TIPS"}},
      {'5', "SLOG POJEDINAČNE TRANSAKCIJE - tip sloga 5",
       {"N KD5RBRO", "N KD5MBGO", "C KD5PRIM", "N KD5GROP", "N KD5OSOB", "N KD5RAZD", "N KD5IBRT", "N KD5IOSN",
        "N KD5IST1", "N KD5IST2", "N KD5INET", "N KD5REZE", "N KD5TIPS"}},
      {'7', "ZAKLJUČNI SLOG JEDNOG OBRASCA - tip sloga 7",
       {"N KD7MBOO", "N KD7MBGO", "N KD7RBSU", "N KD7BRSL", "N KD7DTRS", "N KD7REZE", "N KD7TIPS"}},
      {'9', "ZAKLJUČNI SLOG FORMATA - tip sloga 9",
       {"N KD9MBOO", "N KD9MBGO", "N KD9DTMN", "N KD9BROJ", "C KD9REZE", "C KD9DIGP", "N KD9TIPS"}},
  };
  return labels;
}

std::string trimmed(std::string_view s) { return std::string(trimRight(s)); }

// A field of a stored record by name, without trailing blanks.
std::string fieldOf(const std::string& record, const char* name) {
  // The name must be a known submission field, since the lookup's result is dereferenced
  // unchecked.
  return trimmed(FixedLayout::cut(record, *submissionField(name)));
}

bool readRow(File<TBIZLAZ>& file, std::int64_t number, TBIZLAZ& row) {
  file.clear();
  file.rec.REDBROJ = static_cast<std::int32_t>(number);
  // Numbers outside 1..INT32_MAX and rows that are not found both give false; for example, 0 never
  // reaches the file.
  if (number < 1 || number > INT32_MAX || file.get("KEYVRSTA")) return false;
  row = file.rec;
  return true;
}

}  // namespace

FieldBreakdown fieldBreakdown(std::string_view record) {
  FieldBreakdown b;
  // Padding or cutting to the full width first makes the last character the type even for short
  // input.
  std::string text = fitWidth(record, kSubmissionRecordWidth);
  std::string_view type = midChars(text, kSubmissionRecordWidth - 1, 1);
  const FixedLayout* layout = type.size() == 1 ? submissionLayout(type[0]) : nullptr;
  if (!layout) return b;
  for (const TypeLabels& t : allLabels()) {
    if (t.type != type[0]) continue;
    b.title = t.title;
    const auto& fields = layout->fields();
    // Rows past the layout's field count, and all rows after the 26th, stay blank.
    for (std::size_t i = 0; i < fields.size() && i < kBreakdownRows; ++i) {
      b.rows[i].label = t.labels[i];
      b.rows[i].value = std::string(leftChars(FixedLayout::cut(text, fields[i]), kPiece));
    }
  }
  return b;
}

std::string recordText(const TBIZLAZ& row) {
  // Each piece is padded to 50 characters, so a short piece cannot shift the fields after it; five
  // pieces give the 250-character record.
  return fitWidth(row.REDAK1, kPiece) + fitWidth(row.REDAK2, kPiece) + fitWidth(row.REDAK3, kPiece) +
         fitWidth(row.REEDAK4, kPiece) + fitWidth(row.REDAK5, kPiece);
}

std::vector<std::string> findingLines(const TBIZLAZ1& f) {
  std::vector<std::string> lines;
  // For REDBROJ 42 the line starts "   42", then 10 column characters, the type and 70 message
  // characters: 89 characters with the three blanks.
  lines.push_back(padLeft(std::to_string(f.REDBROJ), 5) + " " + fitWidth(f.KOLONA, 10) + " " + fitWidth(f.TIP, 1) +
                  " " + fitWidth(leftChars(f.GRESKA, 70), 70));
  std::string_view rest = midChars(f.GRESKA, 70, 70);
  // 19 blanks equals the 5+1+10+1+1+1 characters before the message, so the continuation lines up
  // under it.
  if (!isBlank(rest)) lines.push_back(std::string(19, ' ') + fitWidth(rest, 70));
  return lines;
}

bool PrebaciuTXT(DataStore& store, Reporter& out, std::int64_t* lines) {
  std::int64_t written = 0;
  if (lines) *lines = 0;
  // The text is written whole under a temporary name and only then put in
  // place: a full disk leaves the previous TBIZLAZ2.TXT, never half of one.
  RunUnit run(store);
  // Holding TBIZLAZ2 keeps another writer off the text file while it is replaced.
  if (Error e = run.hold({"TBIZLAZ2"})) {
    out.message("Greška kod otvaranja TBIZLAZ2.TXT " + e.text);
    return false;
  }
  const std::string path = store.pathOf(findLabel("TBIZLAZ2")->diskName);
  const std::string temporary = temporaryNameOf(path);
  TextFile text;
  if (Error e = text.openEmpty(temporary)) {
    out.message("Greška kod otvaranja TBIZLAZ2.TXT " + e.text);
    return false;
  }
  // Every failure after the temporary file exists goes through here, so the temporary file never
  // stays behind.
  auto abandon = [&] {
    text.close();
    removeFile(temporary);
    return false;
  };
  File<TBIZLAZ1> findings(store);
  Error e = findings.open();
  if (!e) e = findings.setStart("KEYVRSTA");
  std::int64_t done = 0;
  // The loop ends on the first error. An open or setStart error also skips it and is reported
  // below as a read error.
  while (!e && !(e = findings.next())) {
    for (const std::string& line : findingLines(findings.rec)) {
      if (Error w = text.appendLine(line)) {
        out.message("Greška kod upisa TBIZLAZ2.TXT " + w.text);
        return abandon();
      }
      ++written;
    }
    out.progress(++done, 0);
  }
  // NoMoreRecords is the normal end of the findings; any other error stops the export.
  if (e.kind() != ErrorCode::NoMoreRecords) {
    out.message("Greška kod čitanja TBIZLAZ1.DAT " + e.text);
    return abandon();
  }
  Error c = text.close();
  if (!c) c = faultPoint("findings.text");
  // Close, sync and rename run in this order, so the old file is replaced only by a complete,
  // flushed text.
  if (!c) c = syncFile(temporary);
  if (!c) c = renameSynced(temporary, path);
  if (c) {
    out.message("Greška kod zatvaranja TBIZLAZ2.TXT " + c.text);
    return abandon();
  }
  // `lines` stays 0 on every failure and gets the count only after the rename succeeded.
  if (lines) *lines = written;
  return true;
}

bool writeFindingsText(DataStore& store, Reporter& out) {
  if (!PrebaciuTXT(store, out)) return false;
  out.message("Formiran je izlazni file pod imenom TBIZLAZ2.TXT " + store.dir());
  return true;
}

bool readCheckedRecord(DataStore& store, std::int64_t number, TBIZLAZ& row, std::vector<TBIZLAZ1>& findings) {
  // Cleared first, so a failed read never leaves findings of an earlier record.
  findings.clear();
  File<TBIZLAZ> records(store);
  if (records.open() || !readRow(records, number, row)) return false;
  File<TBIZLAZ1> f(store);
  if (f.open()) return false;
  f.rec.REDBROJ = row.REDBROJ;
  if (f.set("KEYVRSTA")) return false;
  while (!f.next() && f.rec.REDBROJ == row.REDBROJ) findings.push_back(f.rec);
  return true;
}

bool saveCheckedRecord(DataStore& store, TBIZLAZ& row, bool isNew, Reporter& out) {
  // A check running meanwhile replaces the whole result in one commit; a
  // row written into it would be lost or end up among another file's rows.
  RunUnit run(store);
  if (Error e = run.hold({"TBIZLAZ"})) {
    out.message(e.text);
    return false;
  }
  if (Error e = run.begin()) {
    out.message("Greška " + e.text);
    return false;
  }
  File<TBIZLAZ> records(store);
  if (Error e = records.open()) {
    out.message("Greška pri otvaranju TBIZLAZ.DAT " + e.text);
    return false;
  }
  // Only the type and the five pieces come from the typed row; every other field keeps its stored
  // value, or the cleared one for a new row.
  TBIZLAZ typed = row;
  if (isNew) {
    records.clear();
  } else if (!readRow(records, row.REDBROJ, records.rec)) {
    out.message("Greška kod čitanja TBIZLAZ.DAT " + std::to_string(row.REDBROJ));
    return false;
  }
  records.rec.TIPSLOGA = typed.TIPSLOGA;
  records.rec.REDAK1 = typed.REDAK1;
  records.rec.REDAK2 = typed.REDAK2;
  records.rec.REDAK3 = typed.REDAK3;
  records.rec.REEDAK4 = typed.REEDAK4;
  records.rec.REDAK5 = typed.REDAK5;
  Error e = isNew ? records.insert() : records.update();
  // Nothing is committed when the insert or update fails.
  if (!e) e = run.commit();
  if (e) {
    out.message("Greška kod upisa TBIZLAZ.DAT " + e.text);
    return false;
  }
  // The caller gets the record as written, including the number a new row was stored under.
  row = records.rec;
  return true;
}

ErrorReportHeader errorReportHeader(DataStore& store) {
  ErrorReportHeader h;
  File<TBIZLAZ> records(store);
  // Without a readable TBIZLAZ the header reports neither part.
  if (records.open()) return h;
  TBIZLAZ row;
  if (readRow(records, 1, row)) {
    std::string r = recordText(row);
    // Row 1 counts only as a header record of type 0, and row 2 below only as a form record of
    // type 3; otherwise that part stays empty.
    if (midChars(r, kSubmissionRecordWidth - 1, 1) == "0") {
      h.hasHeader = true;
      h.mb = fieldOf(r, "KD0MBOO");
      h.mbg = fieldOf(r, "KD0MBGO");
      h.name = fieldOf(r, "KD0NAOB");
      h.address = fieldOf(r, "KD0ADOB");
      h.contact = fieldOf(r, "KD0OSOB");
      // For MB "123" and MBG "456" this gives "123 /456".
      h.numbers = h.mb + " /" + h.mbg;
    }
  }
  if (readRow(records, 2, row)) {
    std::string r = recordText(row);
    if (midChars(r, kSubmissionRecordWidth - 1, 1) == "3") {
      h.hasForm = true;
      h.formMb = fieldOf(r, "KD3MBOO");
      h.formMbg = fieldOf(r, "KD3MBGO");
      h.serial = fieldOf(r, "KD3RBSU");
      h.formName = fieldOf(r, "KD3NAOB");
      h.paymentKind = fieldOf(r, "KD3VROI");
      h.obligorKind = fieldOf(r, "KD3VROB");
      h.monthYear = fieldOf(r, "KD3MMGG");
    }
  }
  return h;
}

}  // namespace kdm
