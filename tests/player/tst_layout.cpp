#include "components/RegIniFile.h"
#include "tests/player/PlayerFixture.h"

#include <QAction>
#include <QLayout>
#include <QMouseEvent>
#include <QToolBar>

class TestLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void designSizeWithBothToolbars();
    void floatingToolbarShrinksAndDockingRestores();
    void widerPictureThenNarrowerKeepsWidth();
    void sizeModeResizesAtOnce();
    void storedSizeModeUsesLowByte_data();
    void storedSizeModeUsesLowByte();
    void displaySettingsStoredAtDestruction();
};

void TestLayout::designSizeWithBothToolbars() {
    PlayerFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QTRY_COMPARE(f.form->size(), QSize(266, 106));
    QCOMPARE(f.movie()->geometry(), QRect(0, 0, 266, 50));
    QCOMPARE(f.movie()->mapTo(f.form.get(), QPoint(0, 0)), QPoint(0, 28));
}

namespace {

// Drags a docked toolbar by its handle off the window, as the user does.
void dragOffDock(QToolBar *bar) {
    const QPoint handle(3, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, handle);
    for (int step = 1; step <= 20; ++step) {
        const QPoint local = handle + QPoint(0, -15 * step);
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(bar->mapToGlobal(local)), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(bar, &move);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, handle + QPoint(0, -300));
}

} // namespace

void TestLayout::floatingToolbarShrinksAndDockingRestores() {
    PlayerFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QTRY_COMPARE(f.form->size(), QSize(266, 106));
    QToolBar *bottom = f.form->Toolbar97select();
    dragOffDock(bottom);
    QTRY_VERIFY(bottom->isFloating());
    QTRY_COMPARE(f.form->height(), 106 - 28);
    QCOMPARE(f.form->width(), 266);
    // Docked again (what dropping it on a dock does) into the other dock, on a line of its own:
    // the top dock grows by a line as the bottom one stays empty.
    f.form->addToolBarBreak(Qt::TopToolBarArea);
    f.form->addToolBar(Qt::TopToolBarArea, bottom);
    bottom->show();
    QTRY_VERIFY(!bottom->isFloating());
    QCOMPARE(f.form->toolBarArea(bottom), Qt::TopToolBarArea);
    QTRY_COMPARE(f.form->height(), 106);
    QCOMPARE(f.movie()->mapTo(f.form.get(), QPoint(0, 0)), QPoint(0, 56));
    // And back into its own dock: the design size again.
    f.form->addToolBar(Qt::BottomToolBarArea, bottom);
    QTRY_COMPARE(f.form->size(), QSize(266, 106));
    QCOMPARE(f.form->toolBarArea(bottom), Qt::BottomToolBarArea);
}

void TestLayout::widerPictureThenNarrowerKeepsWidth() {
    PlayerFixture f;
    const QString wide = TestMedia::makeVideo(f.world->files() + QStringLiteral("/wide.mp4"), 640, 360, 1);
    const QString narrow = TestMedia::makeVideo(f.world->files() + QStringLiteral("/narrow.mp4"), 320, 240, 1);
    QVERIFY(!wide.isEmpty() && !narrow.isEmpty());
    f.form->show();
    f.form->OpenPath(wide);
    QTRY_VERIFY(f.form->MediaOpen());
    QTRY_COMPARE(f.form->width(), f.movie()->width());
    const int wideWidth = f.form->width();
    QVERIFY(wideWidth >= 640);
    f.form->OpenPath(narrow);
    QTRY_VERIFY(f.form->MediaOpen());
    QTRY_COMPARE(f.form->height(), 56 + f.movie()->height());
    QCOMPARE(f.form->width(), wideWidth);
    QCOMPARE(f.movie()->x(), 0);
    QVERIFY(f.movie()->width() < wideWidth);
}

void TestLayout::sizeModeResizesAtOnce() {
    PlayerFixture f;
    const QString clip = TestMedia::makeVideo(f.world->files() + QStringLiteral("/clip.mp4"), 320, 240, 1);
    f.form->show();
    f.form->OpenPath(clip);
    QTRY_VERIFY(f.form->MediaOpen());
    const int original = f.movie()->height();
    f.form->SizeModeAction(1)->trigger();
    QCOMPARE(f.form->CheckedSizeMode(), 1);
    QCOMPARE(f.movie()->MovieWindowSize(), 1);
    QVERIFY(f.movie()->height() > original);
    QCOMPARE(f.form->height(), 56 + f.movie()->height());
}

void TestLayout::storedSizeModeUsesLowByte_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("checked");
    QTest::newRow("260 is 1/2 screen") << "260" << 4;
    QTest::newRow("0x3 is 1/4 screen") << "0x3" << 3;
    QTest::newRow("no number is original") << "big" << 0;
    QTest::newRow("out of range is original") << "7" << 0;
}

void TestLayout::storedSizeModeUsesLowByte() {
    QFETCH(QString, stored);
    QFETCH(int, checked);
    TestWorld world;
    TRegIniFile().WriteString(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize"), stored);
    ensureApplication();
    TPlayerForm form(nullptr, TPlayerForm::Options{true});
    QCOMPARE(form.CheckedSizeMode(), checked);
    QVERIFY(form.SizeModeAction(checked)->isChecked());
}

void TestLayout::displaySettingsStoredAtDestruction() {
    TestWorld world;
    ensureApplication();
    {
        TPlayerForm form(nullptr, TPlayerForm::Options{true});
        form.SizeModeAction(3)->trigger();
        form.FullScreenAction()->trigger();
        QVERIFY(form.FullScreenAction()->isChecked());
        QVERIFY(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize")).isEmpty());
    }
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize")), QStringLiteral("3"));
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("FullScreen")), QStringLiteral("1"));
    TPlayerForm again(nullptr, TPlayerForm::Options{true});
    QCOMPARE(again.CheckedSizeMode(), 3);
    QVERIFY(again.FullScreenAction()->isChecked());
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
