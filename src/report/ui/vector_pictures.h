#pragma once
// The handler of the report document that lays out and paints the vector pictures of
// TCalcReport::SetVectorPicture (report_engine.cpp): a picture's size in millimetres becomes
// device units of the document's paint device, so it keeps its size on paper whatever the
// resolution of the printer and of the screen.

#include <QAbstractTextDocumentLayout>
#include <QMap>
#include <QObject>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextObjectInterface>
#include <functional>
#include <utility>

namespace korvex {

inline constexpr int kVectorObject = QTextFormat::UserObject + 17;
inline constexpr int kVectorName = QTextFormat::UserProperty + 17;

/// The pictures by name with their paper sizes.
class VectorPictures : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
 public:
  using Map = QMap<QString, std::pair<QSizeF, std::function<void(QPainter&, const QRectF&)>>>;
  VectorPictures(Map pictures, QObject* parent) : QObject(parent), pictures_(std::move(pictures)) {}

  QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
    const auto it = pictures_.constFind(format.property(kVectorName).toString());
    if (it == pictures_.cend()) return {};
    const QPaintDevice* device = doc->documentLayout()->paintDevice();
    const double dpiX = device ? device->logicalDpiX() : 96, dpiY = device ? device->logicalDpiY() : 96;
    return QSizeF(it->first.width() / 25.4 * dpiX, it->first.height() / 25.4 * dpiY);
  }
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                  const QTextFormat& format) override {
    const auto it = pictures_.constFind(format.property(kVectorName).toString());
    if (it == pictures_.cend()) return;
    painter->save();
    it->second(*painter, rect);
    painter->restore();
  }

 private:
  Map pictures_;
};

}  // namespace korvex
