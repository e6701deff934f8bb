/*
 * Replays a kept list into another sink and stamps lists with the date and time of printing. The
 * two pictures are parsed once and reused on every call.
 */
#include "data/listing.h"

#include "data/picture.h"
#include "platform/clock.h"

namespace kdm {

void CollectedListing::replay(ListingSink& to) const {
  to.begin(head);
  // keepGoing is asked before each entry, so a cancel in the target sink stops the replay at once.
  for (const Entry& e : entries) {
    if (!to.keepGoing()) return;
    if (e.isGroup)
      to.group(e.lines);
    else
      to.record(e.lines);
  }
}

std::vector<std::string> CollectedListing::lines() const {
  std::vector<std::string> all;
  for (const Entry& e : entries) all.insert(all.end(), e.lines.begin(), e.lines.end());
  return all;
}

std::string printedAt() {
  static const Picture date = *parsePicture("D6.");
  static const Picture time = *parsePicture("T1");
  return format(date, today()) + " " + formatTime(time, timeOfDay());
}

}  // namespace kdm
