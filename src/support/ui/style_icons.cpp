#include "support/ui/style_icons.h"

#include <QCoreApplication>
#include <QHash>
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

}  // namespace korvex
