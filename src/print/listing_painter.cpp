#include "print/listing_painter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>

namespace kdm::print {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Lists up to this many characters wide are printed upright.
constexpr int kPortraitWidth = 100;
constexpr double kMaxPoints = 10;
constexpr double kFootH = 8;

}  // namespace

ListingPainter::ListingPainter(QPagedPaintDevice& device, KeepGoing keepGoing)
    : device_(device), keepGoing_(std::move(keepGoing)) {}

ListingPainter::~ListingPainter() { end(); }

void ListingPainter::begin(const ListingHead& head) {
  head_ = head;
  sheet_ = std::make_unique<Sheet>(device_, head.width <= kPortraitWidth ? QPageLayout::Portrait
                                                                         : QPageLayout::Landscape);
  if (!sheet_->begin()) {
    ok_ = false;
    return;
  }
  // The font size at which the widest line fills the sheet, 10 points at most.
  QFont probe = sheet_->font(kMaxPoints, false, true);
  double advance = QFontMetricsF(probe, &device_).horizontalAdvance(QString(std::max(head.width, 1), u'M'));
  double available = sheet_->rect(0, 0, sheet_->width(), 0).width();
  points_ = std::min(kMaxPoints, kMaxPoints * available / advance * 0.99);
  lineH_ = points_ * 25.4 / 72.0 * 1.25;
  bottom_ = sheet_->height() - kFootH;
  startSheet();
}

void ListingPainter::startSheet() {
  Sheet& s = *sheet_;
  s.next();
  const double w = s.width();
  s.text(0, 0, w, 8, q(head_.title), 13, Qt::AlignHCenter | Qt::AlignVCenter, true);
  y_ = 10;
  paintLines(head_.heading, false);
  if (!head_.heading.empty()) y_ += lineH_ / 2;
  paintLines(head_.columns, true);
  s.line(0, y_ + 0.5, w, y_ + 0.5, 0.3);
  y_ += 1.5;
  // The foot: when it was printed and which sheet this is.
  s.line(0, s.height() - kFootH + 2, w, s.height() - kFootH + 2, 0.2);
  s.text(0, s.height() - kFootH + 2.5, w / 2, 5, q(head_.printedAt), 8, Qt::AlignLeft | Qt::AlignVCenter);
  s.text(w / 2, s.height() - kFootH + 2.5, w / 2, 5, QStringLiteral("Stranica %1").arg(s.number()), 8,
         Qt::AlignRight | Qt::AlignVCenter);
}

void ListingPainter::paintLines(const std::vector<std::string>& lines, bool bold) {
  QPainter& p = sheet_->painter();
  p.setFont(sheet_->font(points_, bold, true));
  p.setPen(Qt::black);
  for (const std::string& line : lines) {
    // Leading blanks keep their places: the text is drawn as it stands.
    p.drawText(sheet_->rect(0, y_, sheet_->width(), lineH_), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
               q(line));
    y_ += lineH_;
  }
}

void ListingPainter::group(const std::vector<std::string>& lines) {
  if (!ok_ || !sheet_) return;
  // A group heading stays with the first record under it.
  if (y_ + (lines.size() + 1.5) * lineH_ > bottom_) startSheet();
  else y_ += lineH_ / 2;
  paintLines(lines, true);
}

void ListingPainter::record(const std::vector<std::string>& lines) {
  if (!ok_ || !sheet_) return;
  if (y_ + lines.size() * lineH_ > bottom_ && y_ > 20) startSheet();
  paintLines(lines, false);
}

void ListingPainter::end() {
  if (sheet_) sheet_->end();
}

}  // namespace kdm::print
