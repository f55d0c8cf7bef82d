// Help on F1: every window of the module opens the manual at its own topic, in Russian and in
// English; the manual holds a page for every help context; windows that are not the module's
// keep their F1.
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>
#include <functional>
#include <memory>

#include "data/calc_state.h"
#include "data/run_mode.h"
#include "data/ui/form_read_data.h"
#include "entry/ui/form_main.h"
#include "geometry/ui/dlg_input_len_worm.h"
#include "geometry/ui/dlg_input_q.h"
#include "geometry/ui/form_geom.h"
#include "geometry/ui/form_variant_calc.h"
#include "materials/material_pick.h"
#include "materials/ui/dlg_choice_material.h"
#include "qtest_modal.h"
#include "report/ui/form_report.h"
#include "search/ui/form_design.h"
#include "strength/ui/form_strength.h"
#include "support/ui/help_window.h"
#include "thermal/ui/dlg_choice_oil.h"
#include "thermal/ui/form_resource.h"

using namespace korvex;

namespace {

const QString kBin = QStringLiteral(KORVEX_BIN_DIR "/");

/// The windows of one run, made as the module makes them.
struct Windows {
  CalcState st;
  std::unique_ptr<TMainForm> main;
  std::vector<std::pair<QWidget*, QString>> all;  ///< each window and the topic F1 must open

  Windows() {
    st.DllDir = kBin.toStdString();
    main = std::make_unique<TMainForm>(st);
    // The reader previews this file when shown (a missing one would stop on a message).
    st.DataFileName = KORVEX_FIXTURES_DIR "/calc/reference.korvex_dat";
    RunMode& run = main->Run;
    auto* oil = new TdlgChoiceOil(st, (kBin + "gear_b17.DBF").toStdString(), main.get());
    all = {
        {main.get(), "501.html"},
        {new TFormVariantCalc(st, main.get()), "511.html"},
        {new TFormGeom(st, run, main.get()), "512.html"},
        {new TdlgInputLenWorm(main.get()), "513.html"},
        {new TdlgInputQ(main.get()), "514.html"},
        {new TFormStrength(st, run, main.get()), "531.html"},
        {new TFormResource(st, run, oil, main.get()), "561.html"},
        {oil, "561.html#oil"},
        {new TFormReadData(st, main.get()), "501.html#read"},
        {new TfrSCalcReport(main.get()), "501.html#report"},
        {new TFormDesign(st, main.get()), "551.html"},
        {new TdlgChoiceMaterial((kBin + "materials.dbf").toStdString(), PickRequest{}, main.get()),
         "531.html#material"},
    };
  }
};

QString TopicOfUrl(const QUrl& url) {
  const QString page = QFileInfo(url.toLocalFile()).fileName();
  return url.hasFragment() ? page + "#" + url.fragment() : page;
}

/// F1 as the user presses it: on the window's focused field, or on the window itself.
void PressF1(QWidget* window) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QTest::keyClick(target, Qt::Key_F1);
}

THelpWindow* HelpOver(QWidget* window) {
  return window->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

/// Records the keys it receives.
class PlainWindow : public QWidget {
 public:
  int f1 = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_F1) ++f1;
    QWidget::keyPressEvent(e);
  }
};

}  // namespace

class TestHelp : public QObject {
  Q_OBJECT

 private slots:
  void f1OpensTheTopicOfEachWindow_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("ru") << "ru";
    QTest::newRow("en") << "en";
  }
  void f1OpensTheTopicOfEachWindow() {
    QFETCH(QString, language);
    const QString folder = HelpFolder(kBin, language);
    QCOMPARE(folder, kBin + "help/" + language + "/");
    THelpKey key(folder);
    Windows w;
    for (auto& [window, topic] : w.all) {
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      PressF1(window);
      THelpWindow* help = HelpOver(window);
      QVERIFY2(help, qPrintable(window->objectName()));
      QVERIFY(help->isVisible());
      QCOMPARE(TopicOfUrl(help->Source()), topic);
      QCOMPARE(QFileInfo(help->Source().toLocalFile()).absolutePath() + "/", folder);
      // The page was found and laid out: it has a title and text, and names the window's title.
      QVERIFY2(!help->Browser->documentTitle().isEmpty(), qPrintable(topic));
      QCOMPARE(help->windowTitle(), help->Browser->documentTitle());
      QVERIFY(help->Browser->toPlainText().size() > 300);
      // A second F1 raises the same window at the topic again.
      help->Browser->setSource(QUrl::fromLocalFile(folder + "index.html"));
      PressF1(window);
      QCOMPARE(HelpOver(window), help);
      QCOMPARE(TopicOfUrl(help->Source()), topic);
      // F1 inside the help window opens no further one.
      PressF1(help);
      QCOMPARE(window->findChildren<THelpWindow*>().size(), 1);
      help->close();
      window->hide();
    }
  }

  void everyHelpContextHasAPageInEachLanguage() {
    Windows w;
    QSet<QString> pages;
    for (auto& [window, topic] : w.all) {
      QCOMPARE(HelpTopicOf(window), topic);
      pages.insert(topic.section('#', 0, 0));
    }
    pages.insert("index.html");
    for (const QString lang : {"ru", "en"}) {
      QDir dir(kBin + "help/" + lang);
      const QStringList files = dir.entryList({"*.html"}, QDir::Files);
      const QSet<QString> present(files.begin(), files.end());
      QCOMPARE(present, pages);
      for (const QString& page : pages) {
        QTextBrowser b;
        b.setSource(QUrl::fromLocalFile(dir.filePath(page)));
        QVERIFY2(!b.documentTitle().isEmpty(), qPrintable(lang + "/" + page));
        if (lang == QLatin1String("en"))
          QVERIFY2(!b.toPlainText().contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"))),
                   qPrintable(page));
        // Links between pages name pages and anchors that exist.
        const QString html = b.toHtml();
        QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(#([^\"]*))?\""));
        for (auto it = link.globalMatch(html); it.hasNext();) {
          const auto m = it.next();
          const QString target = m.captured(1).isEmpty() ? page : m.captured(1);
          QVERIFY2(pages.contains(target), qPrintable(lang + "/" + page + " -> " + target));
          if (!m.captured(3).isEmpty()) {
            QFile f(dir.filePath(target));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(f.readAll().contains(("name=\"" + m.captured(3) + "\"").toUtf8()),
                     qPrintable(lang + "/" + page + " -> " + target + "#" + m.captured(3)));
          }
        }
      }
    }
  }

  /// The windows run modally; the help window opened over one must take the user's clicks.
  void theHelpOverAModalWindowTakesClicks() {
    THelpKey key(kBin + "help/ru/");
    Windows w;
    QWidget* geom = w.all[2].first;
    bool timedOut = false;
    QString before, after;
    testing::WhenModal([geom](QWidget* m) { return m == geom; },
                       [&](QWidget* m) {
                         PressF1(m);
                         THelpWindow* help = HelpOver(m);
                         if (help) {
                           if (!QTest::qWaitForWindowExposed(help)) return;
                           before = TopicOfUrl(help->Source());
                           // Through the window system, which drops clicks on blocked windows.
                           const QPoint at =
                               help->btnContents->mapTo(help, help->btnContents->rect().center());
                           QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
                           after = TopicOfUrl(help->Source());
                           help->close();
                         }
                         m->close();
                       },
                       &timedOut);
    static_cast<QDialog*>(geom)->exec();
    QVERIFY(!timedOut);
    QCOMPARE(before, QStringLiteral("512.html"));
    QCOMPARE(after, QStringLiteral("index.html"));
  }

  /// F1 while the main window's menu is open: the help goes over the main window, not the menu.
  void f1InAnOpenMenuOpensTheTopicOfItsWindow() {
    THelpKey key(kBin + "help/ru/");
    Windows w;
    w.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.main.get()));
    QMenu* menu = w.main->findChild<QMenu*>();
    QVERIFY(menu);
    menu->popup(w.main->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_F1);
    THelpWindow* help = HelpOver(w.main.get());
    QVERIFY(help);
    QCOMPARE(TopicOfUrl(help->Source()), QStringLiteral("501.html"));
    menu->hide();
    QVERIFY(help->isVisible());
  }

  void aLanguageWithoutAManualShowsTheRussianOne() {
    QCOMPARE(HelpFolder(kBin, "de"), kBin + "help/ru/");
    QCOMPARE(HelpFolder(kBin, "../ru"), kBin + "help/ru/");
  }

  void aWindowThatIsNotTheModulesKeepsItsF1() {
    THelpKey key(kBin + "help/ru/");
    PlainWindow plain;
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QTest::keyClick(&plain, Qt::Key_F1);
    QCOMPARE(plain.f1, 1);
    QVERIFY(!HelpOver(&plain));
    // Shift+F1 and the like stay with every window.
    Windows w;
    w.main->show();
    QTest::keyClick(w.main.get(), Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(!HelpOver(w.main.get()));
  }

  void afterTheRunF1IsNoLongerTaken() {
    Windows w;
    { THelpKey key(kBin + "help/ru/"); }
    w.main->show();
    PressF1(w.main.get());
    QVERIFY(!HelpOver(w.main.get()));
  }
};

QTEST_MAIN(TestHelp)
#include "qtest_help.moc"
