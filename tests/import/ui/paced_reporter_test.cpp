#include "import/ui/paced_reporter.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kdm::ui {
namespace {

// What reaches the window, in order.
struct Shown : Reporter {
  std::vector<std::string> seen;
  void message(const std::string& t) override { seen.push_back("message " + t); }
  void status(const std::string& t) override { seen.push_back("status " + t); }
  void progress(std::int64_t done, std::int64_t total) override {
    seen.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
  }
  void focus(const std::string& f) override { seen.push_back("focus " + f); }
};

// Within an interval only the newest status waits; it is shown before
// the next message or focus and at the end, so the order is kept.
TEST(PacedReporter, ShowsTheNewestStatusAndKeepsTheOrder) {
  Shown shown;
  PacedReporter out(shown, std::chrono::hours(1));
  out.status("1");
  out.status("2");
  out.status("3");
  out.progress(3, 10);
  out.message("poruka");
  out.status("4");
  out.status("5");
  out.focus("GODINA");
  out.status("6");
  out.flush();
  out.flush();
  EXPECT_EQ(shown.seen, (std::vector<std::string>{"status 1", "progress 3/10", "status 3", "message poruka",
                                                  "status 5", "focus GODINA", "status 6"}));

  Shown every;
  PacedReporter unpaced(every, std::chrono::nanoseconds(0));
  unpaced.status("1");
  unpaced.status("2");
  unpaced.flush();
  EXPECT_EQ(every.seen, (std::vector<std::string>{"status 1", "status 2"}));
}

}  // namespace
}  // namespace kdm::ui
