// SPDX-License-Identifier: GPL-3.0-or-later
// The media control drawing through the render API where OpenGL is older than
// mpv needs: the case runs with MESA_GL_VERSION_OVERRIDE=2.0 (see CMakeLists).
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

// Uncompressed 4:2:0 frames (YUV4MPEG2), a bar moving across a grey field.
QByteArray y4m(int width, int height, int frames) {
    QByteArray data = QStringLiteral("YUV4MPEG2 W%1 H%2 F25:1 Ip A1:1 C420jpeg\n").arg(width).arg(height).toLatin1();
    for (int frame = 0; frame < frames; ++frame) {
        data += "FRAME\n";
        QByteArray luma(width * height, char(128));
        for (int y = 0; y < height; ++y)
            luma[y * width + frame % width] = char(235);
        data += luma + QByteArray(width * height / 2, char(128));
    }
    return data;
}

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

// Not one flat colour: something is drawn there.
bool showsSomething(const QImage &image) {
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0) | 0xff000000u;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xff000000u) != first)
                return true;
    return false;
}

} // namespace

class TstWinPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The case means nothing where the override did not reach OpenGL.
        QOpenGLContext context;
        QVERIFY(context.create());
        QCOMPARE(context.format().version(), qMakePair(2, 0));
    }

    // The medium opens and plays as it would with a picture; the panel says why there is none.
    void playsWithoutOpenGL21_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QString>("panel");
        const QString why = QStringLiteral("No picture: this computer offers no OpenGL 2.1");
        QTest::newRow("film") << QStringLiteral("film.y4m") << QSize(64, 48) << why;
        // A song has no picture to miss: its panel stays its own.
        QTest::newRow("song") << QStringLiteral("song.wav") << QSize() << QString();
    }
    void playsWithoutOpenGL21() {
        QFETCH(QString, name);
        QFETCH(QSize, picture);
        QFETCH(QString, panel);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(name.endsWith(QLatin1String(".wav")) ? wave(20) : y4m(64, 48, 500)) > 0);
        file.close();

        TActiveMovie::Options options;
        options.picture = TActiveMovie::Options::Picture::RenderApi;
        TActiveMovie movie(nullptr, options);
        movie.resize(320, 240);
        QSignalSpy opened(&movie, &TActiveMovie::OnOpenComplete);
        QSignalSpy failed(&movie, &TActiveMovie::OnError);
        // Asked for before the picture is shown: it waits for the render context, which never comes.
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
        QCOMPARE(display->message(), panel);
        if (picture.isValid()) {
            // The picture area says it too, rather than staying black.
            auto *area = movie.findChild<QWidget *>(QStringLiteral("picture"));
            QVERIFY(area && area->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(showsSomething(area->grab().toImage()), kTimeout);
        }
    }
};

QTEST_MAIN(TstWinPicture)
#include "tst_winpicture.moc"
