/*
 * Builds the two text forms of a control-matrix row: a fixed-width printout line and a
 * comma-separated line of quoted fields. It also drives the run that lists every VEZNATAB row to a
 * ListingSink while appending each export line to a temporary file. The run holds TEXTSIF
 * throughout and reads VEZNATAB from the start of KEYVOB_VOI. Only when every step succeeds is the
 * temporary file synced and renamed onto TEXTSIF's path.
 */
#include "controls/control_printout.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/picture.h"
#include "data/run_unit.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace kdm {

namespace {

struct Pictures {
  // The pictures are parsed once, on the first call to pic(), and shared by every line built
  // afterwards.
  Picture s2 = *parsePicture("s2"), s4 = *parsePicture("s4");
};
const Pictures& pic() {
  static const Pictures p;
  return p;
}

const char* const kColumns =
    "OO     MJES GODI     DanOd DanDo    PlaGod "
    "PlaMje     IV./  IV.8  IV.9  IV.10  IV11";

}  // namespace

std::string controlPrintLine(const VEZNATAB& v) {
  const std::string gap(4, ' ');
  const Picture& s4 = pic().s4;
  return format(pic().s2, v.OO) + gap + format(s4, v.OBRMJE) + " " + format(s4, v.GODINA) + gap + format(s4, v.DANOD) +
         " " + format(s4, v.DANDO) + gap + format(s4, v.PLAGOD) + " " + format(s4, v.PLAMJE) + gap +
         format(s4, v.IZNOS7) + " " + format(s4, v.IZNOS8) + " " + format(s4, v.IZNOS9) + " " + format(s4, v.IZNOS10) +
         " " + format(s4, v.IZNOS11);
}

std::string controlExportLine(const VEZNATAB& v) {
  const std::pair<const std::string*, std::size_t> fields[] = {
      {&v.VOB, 2},    {&v.VOI, 2},    {&v.OO, 2},     {&v.OBRMJE, 4}, {&v.GODINA, 4}, {&v.DANOD, 4},   {&v.DANDO, 4},
      {&v.PLAGOD, 4}, {&v.PLAMJE, 4}, {&v.IZNOS7, 4}, {&v.IZNOS8, 4}, {&v.IZNOS9, 4}, {&v.IZNOS10, 4}, {&v.IZNOS11, 4}};
  std::string line;
  // Each field adds at least its two quotes, so only the first field goes without a leading comma.
  for (const auto& [value, width] : fields) {
    if (!line.empty()) line += ',';
    line += '"' + fitWidth(*value, width) + '"';
  }
  return line;
}

bool IspisiKontrole(DataStore& store, ListingSink& sink, Reporter& out) {
  // Held for the whole run, as the exclusive open of the file: a second
  // printout meanwhile would rename its text over this one's.
  RunUnit run(store);
  if (Error e = run.hold({"TEXTSIF"})) {
    out.message("Open TEXTSIF " + e.text);
    return false;
  }
  File<VEZNATAB> vez(store);
  Error e = vez.open();
  if (!e) e = vez.setStart("KEYVOB_VOI");
  if (e) {
    out.message("Greška kod otvaranja VEZNATAB " + e.text);
    return false;
  }
  const std::string path = store.pathOf(findLabel("TEXTSIF")->diskName);
  const std::string temporary = temporaryNameOf(path);
  TextFile text;
  if (Error t = text.openEmpty(temporary)) {
    out.message("Empty TEXTSIF " + t.text);
    // The failed open may have left a file behind, so it is removed as well.
    removeFile(temporary);
    return false;
  }
  auto abandon = [&] {
    text.close();
    removeFile(temporary);
    return false;
  };

  ListingHead head;
  head.title = "KONTROLNA TABLICA";
  head.columns = {kColumns};
  head.printedAt = printedAt();
  // The width is at least 69, the printout line's width, or the column header's length if that is
  // longer.
  head.width = static_cast<int>(std::max<std::size_t>(69, charCount(kColumns)));
  sink.begin(head);

  std::string vob, voi;
  bool first = true, unwritten = false;
  bool read = readListing(vez, sink, out, vez.count(), [&](const VEZNATAB& row) {
    // A heading starts on the first row and whenever VOB or VOI differs from the previous row as
    // sameText compares them. Equal pairs share one heading only because the key keeps them
    // together.
    if (first || !sameText(row.VOB, vob) || !sameText(row.VOI, voi)) {
      first = false;
      vob = row.VOB;
      voi = row.VOI;
      sink.group({"VOB " + format(pic().s2, vob), "VOI " + format(pic().s2, voi)});
    }
    sink.record({controlPrintLine(row)});
    if (Error w = text.appendLine(controlExportLine(row))) {
      out.message("Greška kod upisa TEXTSIF.TXT " + w.text);
      unwritten = true;
      // Returning false stops the reading, and the flag abandons the run whatever readListing then
      // answers.
      return false;
    }
    return true;
  });
  if (!read || unwritten) return abandon();
  Error c = text.close();
  if (!c) c = syncFile(temporary);
  // Close, sync and rename run in this order, so the path holds either the old text or the whole
  // new one. Any failure removes the temporary file.
  if (!c) c = renameSynced(temporary, path);
  if (c) {
    out.message("Close TEXTSIF " + c.text);
    return abandon();
  }
  return true;
}

}  // namespace kdm
