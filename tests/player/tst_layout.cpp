// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/FormStorage.h"
#include "playlist/frmPLEditor.h"
#include "settings/RegIniFile.h"
#include "tests/support/PlayerFixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QToolBar>

class TestLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void designSizeWithBothToolbars();
    void floatingToolbarShrinksAndDockingRestores();
    void widerPictureThenNarrowerKeepsWidth();
    void neverLargerThanTheScreen_data();
    void neverLargerThanTheScreen();
    void sizeModeResizesAtOnce();
    void storedSizeModeUsesLowByte_data();
    void storedSizeModeUsesLowByte();
    void displaySettingsStoredAtDestruction();
    void restoredPlaceMustShowTitleBar_data();
    void restoredPlaceMustShowTitleBar();
    void growingWindowIsMovedBackOnScreen_data();
    void growingWindowIsMovedBackOnScreen();
    void dockingAToolbarMovesTheWindowBack();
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
    QToolBar *bottom = f.part<QToolBar>("Toolbar97select");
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
    QTRY_VERIFY(f.form->Playback().mediaOpen());
    QTRY_COMPARE(f.form->width(), f.movie()->width());
    const int wideWidth = f.form->width();
    QVERIFY(wideWidth >= 640);
    f.form->OpenPath(narrow);
    QTRY_VERIFY(f.form->Playback().mediaOpen());
    QTRY_COMPARE(f.form->height(), 56 + f.movie()->height());
    QCOMPARE(f.form->width(), wideWidth);
    QCOMPARE(f.movie()->x(), 0);
    QVERIFY(f.movie()->width() < wideWidth);
}

void TestLayout::neverLargerThanTheScreen_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("original, wider than the screen") << 0 << QSize(1280, 720);
    QTest::newRow("double, taller than the screen") << 1 << QSize(320, 400);
}

// A picture too large for the screen's room is shown smaller, its aspect kept;
// the window with its title bar and docks stays inside the available area.
void TestLayout::neverLargerThanTheScreen() {
    QFETCH(int, mode);
    QFETCH(QSize, picture);
    PlayerFixture f;
    const QString clip =
        TestMedia::makeVideo(f.world->files() + QStringLiteral("/big.mp4"), picture.width(), picture.height(), 1);
    QVERIFY(!clip.isEmpty());
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    const QRect area = f.form->screen()->availableGeometry();
    sizeModeAction(*f.form, mode)->trigger();
    f.form->OpenPath(clip);
    QTRY_VERIFY(f.form->Playback().mediaOpen());
    QTRY_COMPARE(f.movie()->PictureSize(), picture);
    QTRY_COMPARE(f.form->height(), 56 + f.movie()->height());
    QVERIFY2(f.form->frameGeometry().width() <= area.width() && f.form->frameGeometry().height() <= area.height(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(f.form->frameGeometry().width())
                            .arg(f.form->frameGeometry().height())
                            .arg(area.width())
                            .arg(area.height())));
    const QSize shown(f.movie()->width(), f.movie()->height() - f.movie()->DisplayPanelHeight);
    QVERIFY(shown.width() < picture.width() * (mode == 1 ? 2 : 1));
    QVERIFY2(qAbs(double(shown.width()) / shown.height() - double(picture.width()) / picture.height()) < 0.02,
             qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
}

void TestLayout::sizeModeResizesAtOnce() {
    PlayerFixture f;
    const QString clip = TestMedia::makeVideo(f.world->files() + QStringLiteral("/clip.mp4"), 320, 240, 1);
    f.form->show();
    f.form->OpenPath(clip);
    QTRY_VERIFY(f.form->Playback().mediaOpen());
    const int original = f.movie()->height();
    sizeModeAction(*f.form, 1)->trigger();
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
    QVERIFY(sizeModeAction(form, checked)->isChecked());
}

void TestLayout::displaySettingsStoredAtDestruction() {
    TestWorld world;
    ensureApplication();
    {
        TPlayerForm form(nullptr, TPlayerForm::Options{true});
        sizeModeAction(form, 3)->trigger();
        partOf<QAction>(form, "FullScreen1")->trigger();
        QVERIFY(partOf<QAction>(form, "FullScreen1")->isChecked());
        QVERIFY(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize")).isEmpty());
    }
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("MovieWindowSize")), QStringLiteral("3"));
    QCOMPARE(world.storedValue(QStringLiteral("Zendrel"), QStringLiteral("FullScreen")), QStringLiteral("1"));
    TPlayerForm again(nullptr, TPlayerForm::Options{true});
    QCOMPARE(again.CheckedSizeMode(), 3);
    QVERIFY(partOf<QAction>(again, "FullScreen1")->isChecked());
}

void TestLayout::restoredPlaceMustShowTitleBar_data() {
    // The stored place, relative to the available area's top-left (x) or right/bottom edge (r, b).
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<bool>("restored");
    for (const bool editor : {false, true}) {
        const char *window = editor ? "editor" : "player";
        QTest::addRow("%s: inside", window) << editor << "x100"
                                            << "x80" << true;
        QTest::addRow("%s: a third past the left edge", window) << editor << "x-third"
                                                                << "x80" << true;
        QTest::addRow("%s: top-left in, most of it past the right edge", window) << editor << "r-40"
                                                                                 << "x80" << false;
        QTest::addRow("%s: title bar above the area", window) << editor << "x100"
                                                              << "x-5" << false;
        QTest::addRow("%s: title bar below the area", window) << editor << "x100"
                                                              << "b-5" << false;
        QTest::addRow("%s: on no screen at all", window) << editor << "x5000"
                                                         << "x5000" << false;
    }
}

void TestLayout::restoredPlaceMustShowTitleBar() {
    QFETCH(bool, editor);
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(bool, restored);
    TestWorld world;
    ensureApplication();
    const QString section = editor ? QStringLiteral("Zendrel Edit") : QStringLiteral("Zendrel");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Where each kind of window goes on a first run, and its size.
    QPoint firstRun;
    QSize size;
    {
        TPlayerForm player(nullptr, TPlayerForm::Options{true});
        TformPLEditor plEditor(&player);
        QWidget *window = editor ? static_cast<QWidget *>(&plEditor) : &player;
        firstRun = window->pos();
        size = window->frameGeometry().size();
    }
    const auto place = [&](const QString &text, int origin, int end, int third) {
        const int offset = text.mid(1) == QLatin1String("-third") ? -third : text.mid(1).toInt();
        return (text.startsWith(QLatin1Char('x')) ? origin : end) + offset;
    };
    const QPoint stored(place(left, area.left(), area.right(), size.width() / 3),
                        place(top, area.top(), area.bottom(), 0));
    TRegIniFile().WriteValues(section, {{QStringLiteral("Left"), QString::number(stored.x())},
                                        {QStringLiteral("Top"), QString::number(stored.y())}});
    TPlayerForm player(nullptr, TPlayerForm::Options{true});
    TformPLEditor plEditor(&player);
    QWidget *window = editor ? static_cast<QWidget *>(&plEditor) : &player;
    // The player moves a frame that runs past the area back at its first layout; the editor keeps it.
    const QPoint expected = !restored ? firstRun
                            : editor  ? stored
                                      : TFormStorage::KeptOnScreen(QRect(stored, size), area);
    QCOMPARE(window->pos(), expected);
}

void TestLayout::growingWindowIsMovedBackOnScreen_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("fitsWidth");
    QTest::addColumn<bool>("fitsHeight");
    QTest::newRow("double original near the corner") << QSize(320, 240) << 1 << true << true;
    // Larger than the area: shown smaller, so the whole window fits.
    QTest::newRow("original wider than the area") << QSize(1600, 200) << 0 << true << true;
    QTest::newRow("1/2 screen of a portrait picture") << QSize(240, 960) << 4 << true << true;
    QTest::newRow("1/16 screen of a portrait picture") << QSize(240, 960) << 2 << true << true;
}

void TestLayout::growingWindowIsMovedBackOnScreen() {
    QFETCH(QSize, picture);
    QFETCH(int, mode);
    QFETCH(bool, fitsWidth);
    QFETCH(bool, fitsHeight);
    PlayerFixture f;
    const QString clip =
        TestMedia::makeVideo(f.world->files() + QStringLiteral("/clip.mp4"), picture.width(), picture.height(), 1);
    QVERIFY(!clip.isEmpty());
    const QRect area = f.form->screen()->availableGeometry();
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    // Left near the bottom-right corner of the area.
    f.form->move(area.right() - 300, area.bottom() - 150);
    QTRY_COMPARE(f.form->pos(), QPoint(area.right() - 300, area.bottom() - 150));
    sizeModeAction(*f.form, mode)->trigger();
    f.form->OpenPath(clip);
    QTRY_VERIFY(f.form->Playback().mediaOpen());
    QTRY_COMPARE(f.movie()->PictureSize(), picture);
    QTRY_VERIFY(f.form->height() > 150);
    QTRY_COMPARE(f.form->height(), 56 + f.movie()->height());
    const QRect frame = f.form->frameGeometry();
    const QSize shown = f.movie()->size() - QSize(0, TActiveMovie::DisplayPanelHeight);
    // The title bar is on the area; the rest as far as it fits.
    QVERIFY2(frame.left() >= area.left() && frame.top() >= area.top(), qPrintable(QDebug::toString(frame)));
    QCOMPARE(frame.right() <= area.right(), fitsWidth);
    QCOMPARE(frame.bottom() <= area.bottom(), fitsHeight);
    if (!fitsWidth)
        QCOMPARE(frame.left(), area.left());
    if (!fitsHeight)
        QCOMPARE(frame.top(), area.top());
    if (mode == 0 && picture.width() < area.width())
        QCOMPARE(shown, picture); // Original where it fits
    if (mode >= 2) {
        // A share of the available area, never more than the area.
        QVERIFY(shown.height() <= area.height());
        QVERIFY(shown.width() <= area.width());
    }
}

void TestLayout::dockingAToolbarMovesTheWindowBack() {
    PlayerFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    const QRect area = f.form->screen()->availableGeometry();
    QToolBar *bottom = f.part<QToolBar>("Toolbar97select");
    f.form->removeToolBar(bottom);
    QTRY_COMPARE(f.form->height(), 106 - 28);
    // At the bottom edge of the area, the window as short as it gets.
    f.form->move(area.left() + 50, area.bottom() + 1 - f.form->frameGeometry().height());
    QTRY_COMPARE(f.form->frameGeometry().bottom(), area.bottom());
    f.form->addToolBar(Qt::BottomToolBarArea, bottom);
    bottom->show();
    QTRY_COMPARE(f.form->height(), 106);
    QTRY_COMPARE(f.form->frameGeometry().bottom(), area.bottom());
    QCOMPARE(f.form->x(), area.left() + 50);
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
