// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/FileTypes.h"
#include "about/frmAbout.h"
#include "components/Banner.h"
#include "components/ExplorerButton.h"
#include "foundation/Application.h"
#include "platform/UrlOpener.h"
#include "settings/RegIniFile.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestWorld.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

const QString kAuthorName = QStringLiteral(ZENDREL_AUTHOR_NAME);
const QString kFirstName = QStringLiteral(ZENDREL_AUTHOR_FIRST_NAME);
const QString kMail = QStringLiteral(ZENDREL_AUTHOR_MAIL);

const QStringList kHelp = {
    "First of all - you need ActiveMovie to be installed ",
    "(included in MS Internet Explorer) ",
    "if not then go and get it at ",
    "http://" ZENDREL_MEDIA_CONTROL_PAGE,
    "",
    "You can also check updates of Zendrel at",
    ZENDREL_UPDATES_PAGE,
    "",
    "Zendrel is so simple that it needs little help - you ",
    "just us buttons on toolbars. But there are things to ",
    "mention because they are hidden - control keys ",
    "( when Zendrel window is active ) :",
    "  A = About window;",
    "  E = Edit current playlist;",
    "  H = Hide window completely;",
    "  < or , = Previous fragment;",
    "  > or . = Next fragment;",
    "  O = Open file;",
    "  P = Play/Pause fragment;",
    "",
    "Zendrel also has tray icon ( there, in bottom-right ",
    "corner of the screen).",
    "If you click on it Zendrel toggles play/pause.",
    "If you double click - Zendrel window becomes visible.",
    "If you right-click on tray icon then popup menu appears.",
    "",
    "You can load (create) and edit playlists i.e. lists of ",
    "files to play with playlist editor and you can choose ",
    "what file to play from combobox in bottom toolbar of ",
    "Zendrel.",
    "",
    "Zendrel supports drug'n'drop to play file ",
    "in main window and in playlist editor. ",
    "Command line parameter also supported.",
    "",
    "Added options button:",
    " - High Priority - player gets higher execution priority",
    "over other programs and plays files more smoothly.",
    " - Continuous Play - player cycles playlist, i.e. after",
    "the last file played it plays first file again.",
    "",
    "Try it and enjoy!",
    "",
    "    " ZENDREL_AUTHOR_FIRST_NAME,
    "December 5, 1997",
};

const QStringList kDistribution = {
    "",
    "Next versions can become shareware.",
    "",
    "Any comments, please, send to ",
    ZENDREL_AUTHOR_MAIL " .",
    "",
    "    " ZENDREL_AUTHOR_FIRST_NAME,
    "December 5, 1997",
};

const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);

class RecordingOpener : public TUrlOpener {
public:
    QStringList addresses;
    bool Open(const QString &address, std::function<void(bool)>) override {
        addresses.append(address);
        return true;
    }
};

} // namespace

class TestAboutForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TApplication> m_application;
    std::unique_ptr<TestWorld> m_world;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    RecordingOpener m_opener;

    QString setting() const {
        return m_world->storedValue(QStringLiteral("Zendrel"), QStringLiteral("FileTypesAreRegistered"));
    }
    QString entry() const { return m_world->dataHome() + QStringLiteral("/applications/zendrel-filetypes.desktop"); }

private Q_SLOTS:
    void initTestCase() {
        m_application = std::make_unique<TApplication>();
        m_application->SetTitle(QStringLiteral("Zendrel"));
    }
    void init() {
        m_world = std::make_unique<TestWorld>();
        qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_world->root() + QStringLiteral("/xdg")));
        qunsetenv("XDG_CURRENT_DESKTOP");
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_opener = RecordingOpener();
        SetUrlOpener(&m_opener);
    }
    void cleanup() {
        SetUrlOpener(nullptr);
        m_dialogs.reset();
        m_world.reset();
    }

    void firstStartWritesTheSetting() {
        QVERIFY(!QFile::exists(m_world->settingsPath()));
        TAboutForm form;
        QCOMPARE(AboutForm, &form);
        QCOMPARE(setting(), QStringLiteral("0"));
        QCOMPARE(form.RegBut->text(), QStringLiteral("Register file types"));
    }

    void registerThenUnregister() {
        TAboutForm form;
        form.RegBut->click();
        QCOMPARE(form.RegBut->text(), QStringLiteral("Unregister file types"));
        QCOMPARE(setting(), QStringLiteral("1"));
        QVERIFY(QFile::exists(entry()));
        form.RegBut->click();
        QCOMPARE(form.RegBut->text(), QStringLiteral("Register file types"));
        QCOMPARE(setting(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(entry()));
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void registeredAtStartOffersUnregistering() {
        QVERIFY(RegisterFileTypes());
        TRegIniFile().WriteBool(QStringLiteral("Zendrel"), QStringLiteral("FileTypesAreRegistered"), true);
        TAboutForm form;
        QCOMPARE(form.RegBut->text(), QStringLiteral("Unregister file types"));
        QCOMPARE(setting(), QStringLiteral("1"));
        form.RegBut->click();
        QVERIFY(!QFile::exists(entry()));
        QCOMPARE(form.RegBut->text(), QStringLiteral("Register file types"));
        QCOMPARE(setting(), QStringLiteral("0"));
    }

    void refusedRegistrationChangesNothing() {
        // As root file modes are no obstacle: a file stands where the folder should be.
        const QString applications = m_world->dataHome() + QStringLiteral("/applications");
        QVERIFY(QDir().mkpath(m_world->dataHome()));
        QFile blocker(applications);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TAboutForm form;
        form.RegBut->click();
        QCOMPARE(form.RegBut->text(), QStringLiteral("Register file types"));
        QCOMPARE(setting(), QStringLiteral("0"));
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    // Defaults that cannot be written refuse registering as an unwritable entry does.
    void unwritableDefaultsKeepRegisterOffered() {
        QVERIFY(QDir().mkpath(m_world->configHome() + QStringLiteral("/mimeapps.list")));
        TAboutForm form;
        form.RegBut->click();
        QCOMPARE(form.RegBut->text(), QStringLiteral("Register file types"));
        QCOMPARE(setting(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(entry()));
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void creationErrorIsShown() {
        // The settings store cannot be written: the box shows the store's message, from the
        // event loop (it must not hold up the start); the window exists.
        QFile blocker(m_world->configHome());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TAboutForm form;
        QCOMPARE(m_dialogs->messages.size(), 0);
        QTRY_COMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("Failed to create key Zendrel."));
        QCOMPARE(m_dialogs->messages[0].caption, QStringLiteral("Zendrel"));
        QCOMPARE(form.RegBut->text(), QStringLiteral("Register file types"));
    }

    void clickErrorIsShown() {
        TAboutForm form;
        // The store's file turns into a folder: registering works, keeping the outcome does not.
        QVERIFY(QFile::remove(m_world->settingsPath()));
        QVERIFY(QDir().mkpath(m_world->settingsPath()));
        form.RegBut->click();
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages[0].text.startsWith(QLatin1String("Failed to ")),
                 qPrintable(m_dialogs->messages[0].text));
        QVERIFY(QFile::exists(entry()));
        // The button still tells what a click does next.
        QCOMPARE(form.RegBut->text(), QStringLiteral("Unregister file types"));
    }

    void versionAndDate() {
        TAboutForm form;
        QCOMPARE(form.Version->text(), QStringLiteral("Version 1.0alpha.5"));
        QCOMPARE(form.Compiled->text(), QStringLiteral("Compiled 05.12.97"));
    }

    void memoTexts() {
        TAboutForm form;
        QCOMPARE(form.MemoHelp->toPlainText().split(QLatin1Char('\n')), kHelp);
        QCOMPARE(kHelp.size(), 45);
        QCOMPARE(form.MemoDistribution->toPlainText().split(QLatin1Char('\n')), kDistribution);
        QCOMPARE(kDistribution.size(), 8);
        QVERIFY(form.MemoHelp->isReadOnly());
        QVERIFY(form.MemoDistribution->isReadOnly());
        QCOMPARE(form.MemoHelp->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    void windowAndPages() {
        TAboutForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("About Zendrel"));
        QCOMPARE(form.minimumSize(), QSize(358, 285));
        QCOMPARE(form.maximumSize(), QSize(358, 285));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(form.PageControl1->count(), 3);
        QCOMPARE(form.PageControl1->tabText(0), QStringLiteral("About"));
        QCOMPARE(form.PageControl1->tabText(1), QStringLiteral("Help"));
        QCOMPARE(form.PageControl1->tabText(2), QStringLiteral("Distribution"));
        QCOMPARE(form.PageControl1->currentWidget(), form.AboutPage);
        QCOMPARE(form.BitBtn1->text(), QStringLiteral("OK"));
        QVERIFY(form.BitBtn1->isDefault());
        QCOMPARE(form.BitBtn1->geometry(), QRect(34, 256, 75, 25));
        QCOMPARE(form.RegBut->geometry(), QRect(196, 256, 125, 25));
        QCOMPARE(form.Banner1->size(), QSize(167, 51));
        QCOMPARE(form.Banner1->Direction(), TBanner::bdUp);
        QCOMPARE(form.Banner1->Lines().size(), 7);
        QCOMPARE(form.Banner1->palette().color(QPalette::Window), kNavy);
        QCOMPARE(form.Banner1->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        QCOMPARE(form.IEBgotoAM->text(), QStringLiteral("Go to Active Movie"));
        QCOMPARE(form.IEBgotoZendrel->text(), QStringLiteral("Go to Zendrel"));
        QCOMPARE(form.IEBmail->text(), kMail);
        QCOMPARE(form.Label1->text(), QStringLiteral("Author: ") + kAuthorName);
        QVERIFY(form.LabelAbout->text().startsWith(QLatin1String("Zendrel")));
        QVERIFY(form.LabelAbout->text().endsWith(
            QLatin1String(" is currently in testing stage, so any help is greatly appreciated. Enjoy!")));
        QCOMPARE(form.LabelAuthor->text(), QStringLiteral(ZENDREL_CHAT_NOTE));
    }

    void labelLooks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Version") << "Version"
                                 << "Arial" << 13 << true << kNavy;
        QTest::newRow("Compiled") << "Compiled"
                                  << "Arial" << 13 << true << kTeal;
        QTest::newRow("LabelAbout") << "LabelAbout"
                                    << "Times New Roman" << 13 << false << kNavy;
        QTest::newRow("Label1") << "Label1"
                                << "Arial" << 11 << false << kTeal;
        QTest::newRow("LabelAuthor") << "LabelAuthor"
                                     << "Times New Roman" << 13 << false << kTeal;
        QTest::newRow("Banner1") << "Banner1"
                                 << "Times New Roman" << 13 << false << QColor(Qt::yellow);
        QTest::newRow("MemoHelp") << "MemoHelp"
                                  << "Arial" << 12 << false << QColor(Qt::black);
    }
    void labelLooks() {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(QColor, colour);
        TAboutForm form;
        QWidget *widget = nullptr;
        if (name == QLatin1String("Version"))
            widget = form.Version;
        else if (name == QLatin1String("Compiled"))
            widget = form.Compiled;
        else if (name == QLatin1String("LabelAbout"))
            widget = form.LabelAbout;
        else if (name == QLatin1String("Label1"))
            widget = form.Label1;
        else if (name == QLatin1String("LabelAuthor"))
            widget = form.LabelAuthor;
        else if (name == QLatin1String("Banner1"))
            widget = form.Banner1;
        else
            widget = form.MemoHelp;
        QCOMPARE(widget->font().family(), family);
        QCOMPARE(widget->font().pixelSize(), pixels);
        QCOMPARE(widget->font().bold(), bold);
        const auto role = qobject_cast<QPlainTextEdit *>(widget) ? QPalette::Text : QPalette::WindowText;
        QCOMPARE(widget->palette().color(role), colour);
        // Whatever family stands in, the text is not cut: a label is at least as tall as its text needs.
        if (auto *label = qobject_cast<QLabel *>(widget); label && label->wordWrap())
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
    }

    // The texts read on any scheme: the window's own colours on a light one;
    // on a dark or high-contrast one the same intents made readable (4.5:1),
    // tab labels and the Help page included (drawn pixels, not just roles).
    void coloursFollowTheScheme_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("windowText");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(0xEF, 0xEF, 0xEF) << QColor(Qt::black) << QColor(Qt::white)
                               << QColor(Qt::black);
        QTest::newRow("dark") << QColor(0x30, 0x30, 0x30) << QColor(0xEE, 0xEE, 0xEE) << QColor(0x20, 0x20, 0x20)
                              << QColor(0xEE, 0xEE, 0xEE);
        QTest::newRow("high contrast") << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::black)
                                       << QColor(Qt::white);
        QTest::newRow("navy desktop") << QColor(0, 0, 0x80) << QColor(Qt::white) << QColor(0, 0, 0x60)
                                      << QColor(Qt::yellow);
    }
    void coloursFollowTheScheme() {
        QFETCH(QColor, window);
        QFETCH(QColor, windowText);
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        const QPalette saved = QApplication::palette();
        const auto restore = qScopeGuard([&saved] { QApplication::setPalette(saved); });
        QPalette scheme = saved;
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            scheme.setColor(group, QPalette::Window, window);
            scheme.setColor(group, QPalette::Button, window);
            scheme.setColor(group, QPalette::WindowText, windowText);
            scheme.setColor(group, QPalette::ButtonText, windowText);
            scheme.setColor(group, QPalette::Base, base);
            scheme.setColor(group, QPalette::Text, text);
        }
        QApplication::setPalette(scheme);
        const bool light = window.lightness() > windowText.lightness();
        // Made before the scheme changes too: the window follows a change while it lives.
        TAboutForm form;
        const auto brightest = [](QWidget *widget, const QColor &against) {
            const QImage image = widget->grab().toImage();
            double best = 1.0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    best = qMax(best, TIEButton::Contrast(image.pixelColor(x, y), against));
            return best;
        };
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                QApplication::setPalette(saved);
                QApplication::setPalette(scheme);
            }
            form.show();
            const struct {
                QLabel *label;
                QColor part;
            } labels[] = {{form.Version, kNavy},
                          {form.Compiled, kTeal},
                          {form.LabelAbout, kNavy},
                          {form.Label1, kTeal},
                          {form.LabelAuthor, kTeal}};
            for (const auto &entry : labels) {
                const QColor shown = entry.label->palette().color(QPalette::WindowText);
                if (light)
                    QCOMPARE(shown, entry.part);
                else
                    QVERIFY2(TIEButton::Contrast(shown, window) >= 4.5, qPrintable(entry.label->text()));
            }
            QVERIFY2(brightest(form.PageControl1->tabBar(), window) >= 4.5, "tab labels");
            form.PageControl1->setCurrentWidget(form.HelpPage);
            QVERIFY2(brightest(form.MemoHelp->viewport(), base) >= 4.5, "the Help page");
            form.PageControl1->setCurrentWidget(form.AboutPage);
            form.hide();
        }
    }

    // Idle link captions read on the page, in the desktop's light or dark palette.
    void linkCaptionsAreLegible_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("default palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void linkCaptionsAreLegible() {
        QFETCH(bool, dark);
        const QPalette saved = QApplication::palette();
        if (dark) {
            QPalette palette = saved;
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                palette.setColor(group, QPalette::Window, QColor(0x30, 0x30, 0x30));
                palette.setColor(group, QPalette::Button, QColor(0x30, 0x30, 0x30));
                palette.setColor(group, QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
            }
            palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x60, 0x60, 0x60));
            QApplication::setPalette(palette);
        }
        {
            TAboutForm form;
            form.show();
            for (TIEButton *link : {form.IEBgotoAM, form.IEBgotoZendrel, form.IEBmail}) {
                const QColor page = link->palette().color(QPalette::Window);
                const QImage image = link->grab().toImage();
                double best = 1.0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        best = qMax(best, TIEButton::Contrast(image.pixelColor(x, y), page));
                QVERIFY2(best >= 4.5, qPrintable(link->text() + QStringLiteral(": %1").arg(best)));
            }
        }
        QApplication::setPalette(saved);
    }

    void linksLaunch_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("address");
        QTest::newRow("IEBgotoAM") << "IEBgotoAM"
                                   << "http://" ZENDREL_MEDIA_CONTROL_PAGE;
        QTest::newRow("IEBgotoZendrel") << "IEBgotoZendrel"
                                        << "http://" ZENDREL_HOME_PAGE;
        QTest::newRow("IEBmail") << "IEBmail"
                                 << "mailto:" ZENDREL_AUTHOR_MAIL;
    }
    void linksLaunch() {
        QFETCH(QString, button);
        QFETCH(QString, address);
        TAboutForm form;
        TIEButton *link = button == QLatin1String("IEBgotoAM")        ? form.IEBgotoAM
                          : button == QLatin1String("IEBgotoZendrel") ? form.IEBgotoZendrel
                                                                      : form.IEBmail;
        form.show();
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(m_opener.addresses, QStringList{address});
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    void closes_data() {
        QTest::addColumn<int>("key"); // 0: a click on OK
        QTest::newRow("OK") << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void closes() {
        QFETCH(int, key);
        TAboutForm form;
        bool modal = false;
        QTimer::singleShot(0, &form, [&] {
            modal = QApplication::activeModalWidget() == &form;
            if (key == 0)
                QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            else
                QTest::keyClick(&form, Qt::Key(key));
        });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QVERIFY(modal);
        QVERIFY(!form.isVisible());
    }

    void showsAgainWhereItWasLeft() {
        TAboutForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY((form.geometry().center() - screen.center()).manhattanLength() <= 40);
        QCOMPARE(form.PageControl1->currentWidget(), form.AboutPage);

        form.PageControl1->setCurrentWidget(form.DistributionPage);
        form.move(screen.topLeft() + QPoint(30, 40));
        const QPoint left = form.pos();
        form.BitBtn1->click();
        QVERIFY(!form.isVisible());

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.PageControl1->currentWidget(), form.DistributionPage);
        QCOMPARE(form.pos(), left);
    }

    void bannerRunsWhileShown() {
        TAboutForm form;
        form.show();
        const int start = form.Banner1->Offset();
        QTRY_VERIFY(form.Banner1->Offset() < start);
    }
};

QTEST_MAIN(TestAboutForm)
#include "tst_aboutform.moc"
