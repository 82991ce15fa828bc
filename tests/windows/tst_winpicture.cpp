// SPDX-License-Identifier: GPL-3.0-or-later
// The media control drawing through the render API where OpenGL is older than
// mpv needs, or where Qt has none at all: the picture is drawn in memory. The
// case runs with MESA_GL_VERSION_OVERRIDE=2.0 or without Qt's OpenGL (see
// CMakeLists; ZENDREL_TEST_OPENGL says which), on ffmpeg's colour bars.
#include "engine/ActiveMovie.h"
#include "engine/ActiveMovieDisplayPanel.h"

#include <QFile>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>

namespace {

constexpr int kTimeout = 30000;

// A mono 16-bit PCM tone.
QByteArray wave(double seconds) {
    const int rate = 8000;
    const int samples = int(seconds * rate);
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)), data.data() + 2 * i);
    QByteArray header(44, '\0');
    char *h = header.data();
    memcpy(h, "RIFF", 4);
    qToLittleEndian<quint32>(36 + data.size(), h + 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);
    qToLittleEndian<quint16>(1, h + 22);
    qToLittleEndian<quint32>(rate, h + 24);
    qToLittleEndian<quint32>(rate * 2, h + 28);
    qToLittleEndian<quint16>(2, h + 32);
    qToLittleEndian<quint16>(16, h + 34);
    memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(data.size(), h + 40);
    return header + data;
}

// The seven bars of the upper two thirds of SMPTE colour bars, left to right (75%).
const QColor kBars[]{{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                     {191, 0, 191},   {191, 0, 0},   {0, 0, 191}};

// Where the bars stand in `image` (the picture area, in its device pixels), as
// mpv scales a picture of `picture`'s aspect into it: the first bar that is not
// its colour, or "" when each of them is.
QString wrongBar(const QImage &image, const QSize &picture) {
    if (image.isNull())
        return QStringLiteral("no image");
    const QSize shown = picture.scaled(image.size(), Qt::KeepAspectRatio);
    const QRect frame(QPoint((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown);
    for (int bar = 0; bar < 7; ++bar) {
        const QPoint at(frame.left() + frame.width() * (2 * bar + 1) / 14, frame.top() + frame.height() / 3);
        const QColor seen = image.pixelColor(at);
        const QColor want = kBars[bar];
        if (qAbs(seen.red() - want.red()) > 40 || qAbs(seen.green() - want.green()) > 40 ||
            qAbs(seen.blue() - want.blue()) > 40)
            return QStringLiteral("bar %1 at %2,%3 is %4, not %5")
                .arg(bar)
                .arg(at.x())
                .arg(at.y())
                .arg(seen.name(), want.name());
    }
    return {};
}

} // namespace

class TstWinPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The case means nothing where the environment did not reach OpenGL.
        QOpenGLContext context;
        if (qgetenv("ZENDREL_TEST_OPENGL") == "none") {
            QVERIFY(!context.create());
        } else {
            QVERIFY(context.create());
            QCOMPARE(context.format().version(), qMakePair(2, 0));
        }
    }

    // The medium opens and plays with its picture, drawn in memory, where it stands.
    void playsWithoutOpenGL21_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("shownFirst"); // the window shows before the file is asked for
        const QSize bars(112, 84);
        QTest::newRow("film") << QStringLiteral("film.y4m") << bars << false;
        QTest::newRow("film, opened in a shown window") << QStringLiteral("film.y4m") << bars << true;
        // A song has no picture: its panel stays its own.
        QTest::newRow("song") << QStringLiteral("song.wav") << QSize() << false;
    }
    void playsWithoutOpenGL21() {
        QFETCH(QString, name);
        QFETCH(QSize, picture);
        QFETCH(bool, shownFirst);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.filePath(name);
        if (name.endsWith(QLatin1String(".wav"))) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(wave(20)) > 0);
        } else {
            path = QString::fromLocal8Bit(qgetenv("ZENDREL_TEST_PATTERN"));
            QVERIFY2(QFile::exists(path), qPrintable(path));
        }

        TActiveMovie::Options options;
        options.picture = TActiveMovie::Options::Picture::RenderApi;
        TActiveMovie movie(nullptr, options);
        movie.resize(320, 240);
        QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
        QSignalSpy failed(&movie, &TActiveMovie::OnError);
        if (shownFirst) {
            movie.show();
            QVERIFY(QTest::qWaitForWindowExposed(&movie));
        }
        // Asked for before the picture is shown, it waits for the render context.
        movie.SetFileName(path);
        movie.show();
        QVERIFY(QTest::qWaitForWindowExposed(&movie));
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kTimeout);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(movie.FileName(), path);
        QCOMPARE(movie.PictureSize(), picture);
        QCOMPARE(qRound(movie.Duration()), 20);

        movie.Run();
        QTRY_VERIFY_WITH_TIMEOUT(movie.CurrentPosition() > 0.5, kTimeout);
        QCOMPARE(movie.CurrentState(), int(psRunning));
        auto *display = movie.findChild<ActiveMovieDisplayPanel *>();
        QVERIFY(display);
        if (picture.isValid()) {
            auto *area = movie.findChild<QWidget *>(QStringLiteral("picture"));
            QVERIFY(area && area->isVisible());
            QString wrong;
            QTRY_VERIFY2_WITH_TIMEOUT((wrong = wrongBar(area->grab().toImage(), picture)).isEmpty(), qPrintable(wrong),
                                      kTimeout);
            // Made larger, the picture is drawn again at the new size, paused or not.
            movie.Pause();
            movie.resize(movie.size() + QSize(120, 90));
            QTRY_VERIFY_WITH_TIMEOUT(area->width() >= 200, kTimeout);
            QTRY_VERIFY2_WITH_TIMEOUT((wrong = wrongBar(area->grab().toImage(), picture)).isEmpty(), qPrintable(wrong),
                                      kTimeout);
        }
        // The picture shows: nothing to say of it.
        QCOMPARE(display->message(), QString());
    }
};

QTEST_MAIN(TstWinPicture)
#include "tst_winpicture.moc"
