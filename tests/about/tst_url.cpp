#include "components/URL.h"
#include "platform/UrlOpener.h"

#include <QTest>

namespace {
// Records what would be handed to the desktop.
class RecordingOpener : public TUrlOpener {
public:
    QStringList addresses;
    bool result = true;
    bool Open(const QString &address) override {
        addresses.append(address);
        return result;
    }
};
} // namespace

class TestUrl : public QObject {
    Q_OBJECT
    RecordingOpener m_opener;

private Q_SLOTS:
    void init() {
        m_opener = RecordingOpener();
        SetUrlOpener(&m_opener);
    }
    void cleanup() { SetUrlOpener(nullptr); }

    void defaults() {
        const TURL url;
        QCOMPARE(url.URLType(), utHttp);
        QVERIFY(url.URL().isEmpty());
    }

    void handsOnPrefixAndAddress_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        const QString host = QStringLiteral("zendrel.example.org/");
        QTest::newRow("utFile") << 0 << QStringLiteral("/tmp/a b.txt") << QStringLiteral("file:///tmp/a b.txt");
        QTest::newRow("utFtp") << 1 << host << QStringLiteral("ftp://zendrel.example.org/");
        QTest::newRow("utGopher") << 2 << host << QStringLiteral("gopher://zendrel.example.org/");
        QTest::newRow("utHttp") << 3 << host << QStringLiteral("http://zendrel.example.org/");
        QTest::newRow("utHttps") << 4 << host << QStringLiteral("https://zendrel.example.org/");
        QTest::newRow("utMailto") << 5 << QStringLiteral("zendrel@example.org")
                                  << QStringLiteral("mailto:zendrel@example.org");
        QTest::newRow("utNews") << 6 << QStringLiteral("comp.os") << QStringLiteral("news:comp.os");
        QTest::newRow("utTelnet") << 7 << host << QStringLiteral("telnet:zendrel.example.org/");
        QTest::newRow("utWais") << 8 << host << QStringLiteral("wais:zendrel.example.org/");
        QTest::newRow("scheme stands twice") << 3 << QStringLiteral("http://zendrel.example.org/")
                                             << QStringLiteral("http://http://zendrel.example.org/");
        QTest::newRow("outside the enumeration: no prefix") << 9 << host << host;
        const QString longPath = QStringLiteral("zendrel.example.org/") + QString(120, QLatin1Char('x'));
        QTest::newRow("longer than 79 characters, whole") << 3 << longPath << QStringLiteral("http://") + longPath;
    }
    void handsOnPrefixAndAddress() {
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(QString, expected);
        TURL launcher;
        launcher.SetURLType(static_cast<TURLType>(type));
        launcher.SetURL(url);
        QVERIFY(launcher.Launch());
        QCOMPARE(m_opener.addresses, QStringList{expected});
    }

    void defaultKindIsHttp() {
        TURL launcher;
        launcher.SetURL(QStringLiteral("mpv.io/installation/"));
        QVERIFY(launcher.Launch());
        QCOMPARE(m_opener.addresses, QStringList{QStringLiteral("http://mpv.io/installation/")});
    }

    void emptyUrlCallsNothing_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("utHttp") << 3;
        QTest::newRow("utMailto") << 5;
    }
    void emptyUrlCallsNothing() {
        QFETCH(int, type);
        TURL launcher;
        launcher.SetURLType(static_cast<TURLType>(type));
        QVERIFY(!launcher.Launch());
        QVERIFY(m_opener.addresses.isEmpty());
    }

    void refusalIsFalse() {
        m_opener.result = false;
        TURL launcher;
        launcher.SetURL(QStringLiteral("zendrel.example.org/"));
        QVERIFY(!launcher.Launch());
        QCOMPARE(m_opener.addresses.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestUrl)
#include "tst_url.moc"
