/*
 * Wraps one QPainter over a paged device so callers place text, boxes, frames and lines in
 * millimetres. begin() sets A4, the orientation and 10 mm margins, starts the painter and derives
 * scale_ from the device's logical DPI, and every drawing call converts through rect() or point().
 * Drawing calls clear fresh_, so next() adds a page only after something was painted, and sheets_
 * counts the pages started. begin() must succeed before anything is drawn; end(), also run by the
 * destructor, closes the painter only while it is active.
 */
#include "print/sheet.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPageSize>
#include <QPen>

#include "print/print_job.h"

namespace kdm::print {

Sheet::Sheet(QPagedPaintDevice& device, QPageLayout::Orientation orientation)
    : device_(device), orientation_(orientation) {}

Sheet::~Sheet() { end(); }

bool Sheet::begin() {
  // The page size, orientation and margins are set before the painter begins, so the first page is
  // laid out with them.
  device_.setPageSize(QPageSize(QPageSize::A4));
  device_.setPageOrientation(orientation_);
  device_.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  if (!painter_.begin(&device_)) return false;
  // Device units per millimetre: at 300 dpi, 300 / 25.4 ≈ 11.81. width_ and height_ turn the
  // device's size back into millimetres, about 190 mm wide for a portrait A4 inside 10 mm margins.
  scale_ = device_.logicalDpiX() / 25.4;
  width_ = device_.width() / scale_;
  height_ = device_.height() / scale_;
  sheets_ = 1;
  fresh_ = true;
  painter_.setRenderHint(QPainter::Antialiasing);
  return true;
}

void Sheet::next() {
  // Repeated calls without drawing in between still give one new page.
  if (fresh_) return;
  device_.newPage();
  ++sheets_;
  fresh_ = true;
}

void Sheet::end() {
  if (painter_.isActive()) painter_.end();
}

QRectF Sheet::rect(double x, double y, double w, double h) const {
  return QRectF(x * scale_, y * scale_, w * scale_, h * scale_);
}

QPointF Sheet::point(double x, double y) const { return QPointF(x * scale_, y * scale_); }

QFont Sheet::font(double points, bool bold, bool mono) const {
  QFont f(mono ? monoFamily() : sansFamily());
  f.setPointSizeF(points);
  f.setBold(bold);
  if (mono) f.setStyleHint(QFont::Monospace);
  return f;
}

void Sheet::text(double x, double y, double w, double h, const QString& text, double points, int flags, bool bold,
                 double minimum) {
  if (text.isEmpty()) return;
  fresh_ = false;
  QRectF r = rect(x, y, w, h);
  QFont f = font(points, bold);
  auto fits = [&](const QFont& font, int how) {
    QFontMetricsF fm(font, &device_);
    // Without wrap flags only the single-line advance is compared with the width. With them, the
    // laid-out bounding box must fit both ways, with half a device unit of slack.
    if (!(how & (Qt::TextWordWrap | Qt::TextWrapAnywhere))) return fm.horizontalAdvance(text) <= r.width();
    QRectF b = fm.boundingRect(r, how, text);
    return b.width() <= r.width() + 0.5 && b.height() <= r.height() + 0.5;
  };
  // Each step shrinks the font by 8%, clamped at minimum. For 10 pt with a minimum of 5: 9.2,
  // 8.46, 7.79 and so on, until it fits or reaches 5.
  for (double size = points; !fits(f, flags) && size > minimum;) {
    size = std::max(minimum, size * 0.92);
    f.setPointSizeF(size);
  }
  // At the smallest size the text is wrapped at words, then anywhere. It is drawn even if it still
  // overflows.
  if (!fits(f, flags)) flags |= Qt::TextWordWrap;
  if (!fits(f, flags)) flags |= Qt::TextWrapAnywhere;
  painter_.setFont(f);
  painter_.drawText(r, flags, text);
}

void Sheet::boxes(double x, double y, int count, const QString& chars, double w, double h, double points) {
  fresh_ = false;
  painter_.setPen(QPen(Qt::black, 0.25 * scale_));
  painter_.setFont(font(points, false, true));
  for (int i = 0; i < count; ++i) {
    QRectF r = rect(x + i * w, y, w, h);
    painter_.drawRect(r);
    // Boxes beyond the end of chars, and boxes for spaces, stay empty.
    if (i < chars.size() && chars[i] != u' ') painter_.drawText(r, Qt::AlignCenter, QString(chars[i]));
  }
}

void Sheet::frame(double x, double y, double w, double h, double pen) {
  fresh_ = false;
  painter_.setPen(QPen(Qt::black, pen * scale_));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(rect(x, y, w, h));
}

void Sheet::line(double x1, double y1, double x2, double y2, double pen) {
  fresh_ = false;
  painter_.setPen(QPen(Qt::black, pen * scale_));
  painter_.drawLine(point(x1, y1), point(x2, y2));
}

}  // namespace kdm::print
