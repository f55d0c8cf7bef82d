// A window built before it is shown takes its tool icons deferred: the buttons must size and
// draw exactly as with the style's own icons.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <QtTest>

#include "support/ui/style_icons.h"

using korvex::CachedStandardIcon;
using korvex::DeferredStandardIcon;

class TestStyleIcons : public QObject {
  Q_OBJECT

 private slots:
  void DeferredIconSizesAndDrawsAsTheRealOne_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("side");
    QTest::newRow("play 16") << int(QStyle::SP_MediaPlay) << 16;
    QTest::newRow("save 24") << int(QStyle::SP_DialogSaveButton) << 24;
    QTest::newRow("back 32") << int(QStyle::SP_ArrowBack) << 32;
  }
  void DeferredIconSizesAndDrawsAsTheRealOne() {
    QFETCH(int, which);
    QFETCH(int, side);
    const auto pixmap = static_cast<QStyle::StandardPixmap>(which);
    QStyle* style = QApplication::style();
    const QIcon deferred = DeferredStandardIcon(style, pixmap);
    const QIcon real = CachedStandardIcon(style, pixmap);
    QVERIFY(!deferred.isNull());

    // A button beside its caption: a null icon would drop the icon's room from its size.
    QToolButton a, b;
    for (QToolButton* t : {&a, &b}) {
      t->setText(QStringLiteral("Расчет"));
      t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      t->setIconSize(QSize(side, side));
    }
    a.setIcon(deferred);
    b.setIcon(real);
    QCOMPARE(a.sizeHint(), b.sizeHint());

    QCOMPARE(deferred.actualSize(QSize(side, side)), real.actualSize(QSize(side, side)));
    QCOMPARE(deferred.availableSizes(), real.availableSizes());
    // At the normal and a doubled pixel ratio (a high-density screen).
    for (qreal ratio : {1.0, 2.0})
      for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        const QPixmap a = deferred.pixmap(QSize(side, side), ratio, mode);
        const QPixmap b = real.pixmap(QSize(side, side), ratio, mode);
        QCOMPARE(a.devicePixelRatio(), b.devicePixelRatio());
        QCOMPARE(a.toImage(), b.toImage());
      }

    // Drawn through a painter, as a style draws a button's icon.
    QImage da(side, side, QImage::Format_ARGB32_Premultiplied), db = da;
    da.fill(Qt::transparent);
    db.fill(Qt::transparent);
    {
      QPainter pa(&da), pb(&db);
      deferred.paint(&pa, QRect(0, 0, side, side));
      real.paint(&pb, QRect(0, 0, side, side));
    }
    QCOMPARE(da, db);
  }

  void NoStyleGivesANullIcon() { QVERIFY(DeferredStandardIcon(nullptr, QStyle::SP_MediaPlay).isNull()); }
};

QTEST_MAIN(TestStyleIcons)
#include "qtest_style_icons.moc"
