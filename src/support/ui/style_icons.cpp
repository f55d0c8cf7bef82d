#include "support/ui/style_icons.h"

#include <QCoreApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPair>
#include <QPointer>

namespace korvex {

namespace {

/// Lives as a child of the application object, so the icons go with it and a later
/// application (a host may make another) starts afresh.
class IconCache : public QObject {
 public:
  explicit IconCache(QObject* app) : QObject(app) { setObjectName(QStringLiteral("korvexIconCache")); }
  QHash<QPair<const QStyle*, int>, QIcon> icons;
};

IconCache* Cache() {
  static QPointer<IconCache> cache;
  if (!cache && QCoreApplication::instance()) cache = new IconCache(QCoreApplication::instance());
  return cache;
}

}  // namespace

QIcon CachedStandardIcon(QStyle* style, QStyle::StandardPixmap which) {
  IconCache* cache = Cache();
  if (!cache || !style) return style ? style->standardIcon(which) : QIcon();
  const QPair<const QStyle*, int> key(style, static_cast<int>(which));
  auto it = cache->icons.find(key);
  if (it == cache->icons.end()) it = cache->icons.insert(key, style->standardIcon(which));
  return *it;
}

namespace {

/// Stands for a standard icon until it is needed; every question about its images goes to the
/// real icon, fetched on the first one.
class DeferredIconEngine : public QIconEngine {
 public:
  DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Real().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    // `size` is in device pixels here; the real icon is asked in its own terms.
    return Real().pixmap(scale > 0 ? size / scale : size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Real().availableSizes(mode, state);
  }
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("korvexDeferredStandardIcon"); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  const QIcon& Real() {
    if (!fetched_) {
      fetched_ = true;
      if (style_) real_ = CachedStandardIcon(style_, which_);
    }
    return real_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  bool fetched_ = false;
  QIcon real_;
};

}  // namespace

QIcon DeferredStandardIcon(QStyle* style, QStyle::StandardPixmap which) {
  if (!style) return QIcon();
  return QIcon(new DeferredIconEngine(style, which));
}

}  // namespace korvex
