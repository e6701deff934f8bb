// An A4 sheet measured in millimetres: the painters place every box and
// text by its position on the paper, whatever the resolution of the
// device (a PDF, a printer, the preview).
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QRectF>
#include <QString>

class QPagedPaintDevice;

namespace kdm::print {

class Sheet {
 public:
  Sheet(QPagedPaintDevice& device, QPageLayout::Orientation orientation);
  ~Sheet();

  // The painter on the first sheet; false when the device cannot be
  // painted on (a file that cannot be written).
  bool begin();
  bool isActive() const { return painter_.isActive(); }
  // The next sheet, unless nothing was painted on the current one yet.
  void next();
  void end();
  int number() const { return sheets_; }

  QPainter& painter() { return painter_; }
  // The paper inside the margins, in millimetres.
  double width() const { return width_; }
  double height() const { return height_; }
  QRectF rect(double x, double y, double w, double h) const;
  QPointF point(double x, double y) const;

  QFont font(double points, bool bold = false, bool mono = false) const;
  // `text` in the rectangle: one line, made smaller as far as `minimum`
  // points when it is too wide, then wrapped; never cut.
  void text(double x, double y, double w, double h, const QString& text, double points, int flags,
            bool bold = false, double minimum = 5.0);
  // A row of `count` boxes of `w` x `h` mm, one character of `chars` in each.
  void boxes(double x, double y, int count, const QString& chars, double w = 5.0, double h = 6.0,
             double points = 10.0);
  void frame(double x, double y, double w, double h, double pen = 0.25);
  void line(double x1, double y1, double x2, double y2, double pen = 0.25);

 private:
  QPagedPaintDevice& device_;
  QPageLayout::Orientation orientation_;
  QPainter painter_;
  double scale_ = 1.0;  // device units per millimetre
  double width_ = 0, height_ = 0;
  int sheets_ = 0;
  bool fresh_ = false;  // the current sheet has nothing on it yet
};

}  // namespace kdm::print
