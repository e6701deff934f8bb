// What a long run on a worker thread reports, paced for its window.
//
// The checks of a payroll file name every line in the status line; a
// million lines would post a million texts to the window, which could only
// show a few of them and would fall behind the run. The paced reporter
// passes on at most one status text per interval, always the newest, and
// the last one when the run ends or before a message, so the window shows
// the texts in the order the run reported them. Messages, progress (which
// the run's own reporter uses to notice a cancel), focus and beeps pass at
// once.
#pragma once

#include <chrono>
#include <string>

#include "platform/report.h"

namespace kdm::ui {

class PacedReporter : public Reporter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PacedReporter(Reporter& shown, Clock::duration interval = std::chrono::milliseconds(40))
      : shown_(shown), interval_(interval) {}

  void message(const std::string& text) override {
    flush();
    shown_.message(text);
  }
  void status(const std::string& text) override {
    const Clock::time_point now = Clock::now();
    if (paced_ && now - last_ < interval_) {
      pending_ = text;
      hasPending_ = true;
      return;
    }
    last_ = now;
    paced_ = true;
    hasPending_ = false;
    shown_.status(text);
  }
  void progress(std::int64_t done, std::int64_t total) override { shown_.progress(done, total); }
  void focus(const std::string& field) override {
    flush();
    shown_.focus(field);
  }
  void beep() override { shown_.beep(); }

  // Passes on the newest status text not shown yet.
  void flush() {
    if (!hasPending_) return;
    hasPending_ = false;
    last_ = Clock::now();
    shown_.status(pending_);
  }

 private:
  Reporter& shown_;
  Clock::duration interval_;
  Clock::time_point last_{};
  bool paced_ = false;  // a status was shown: the next waits its interval
  std::string pending_;
  bool hasPending_ = false;
};

}  // namespace kdm::ui
