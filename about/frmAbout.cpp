// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/frmAbout.h"

#include "about/FileTypes.h"
#include "components/Banner.h"
#include "components/CompileInfo.h"
#include "components/Contrast.h"
#include "components/ExplorerButton.h"
#include "components/URL.h"
#include "foundation/Application.h"
#include "settings/ZendrelSettings.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

TAboutForm *AboutForm = nullptr;

namespace {

// Build settings (about/CMakeLists.txt).
const QString kAuthorName = QStringLiteral(ZENDREL_AUTHOR_NAME);
const QString kAuthorFirstName = QStringLiteral(ZENDREL_AUTHOR_FIRST_NAME);
const QString kAuthorMail = QStringLiteral(ZENDREL_AUTHOR_MAIL);
const QString kChatNote = QStringLiteral(ZENDREL_CHAT_NOTE);
const QString kMediaControlPage = QStringLiteral(ZENDREL_MEDIA_CONTROL_PAGE);
const QString kHomePage = QStringLiteral(ZENDREL_HOME_PAGE);
const QString kUpdatesPage = QStringLiteral(ZENDREL_UPDATES_PAGE);

const QString kOkPicture = QStringLiteral(":/about/ok.png");

const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);

// Fonts the system lacks fall back to the nearest family of the same kind.
QFont makeFont(const QString &family, int pixels, QFont::StyleHint hint, bool bold = false) {
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
QFont arial(int pixels, bool bold = false) {
    return makeFont(QStringLiteral("Arial"), pixels, QFont::SansSerif, bold);
}
QFont timesNewRoman(int pixels) {
    return makeFont(QStringLiteral("Times New Roman"), pixels, QFont::Serif);
}

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLabel *makeLabel(QWidget *page, const QRect &geometry, const QFont &font, const QColor &colour, bool wordWrap) {
    auto *label = new QLabel(page);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setWordWrap(wordWrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setColour(label, QPalette::WindowText, colour);
    return label;
}

// A word-wrapped label keeps its width and grows downwards when the text needs it.
void fitHeight(QLabel *label) {
    label->resize(label->width(), qMax(label->height(), label->heightForWidth(label->width())));
}

TIEButton *makeLink(QWidget *page, const QRect &geometry, const QString &caption) {
    auto *button = new TIEButton(page);
    button->setGeometry(geometry);
    button->setText(caption);
    return button;
}

QPlainTextEdit *makeMemo(QWidget *page, const QStringList &lines) {
    auto *memo = new QPlainTextEdit(page);
    memo->setReadOnly(true);
    memo->setFont(arial(12));
    setColour(memo, QPalette::Text, Qt::black);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo);
    return memo;
}

QStringList helpLines() {
    return {
        TAboutForm::tr("First of all - you need ActiveMovie to be installed "),
        TAboutForm::tr("(included in MS Internet Explorer) "),
        TAboutForm::tr("if not then go and get it at "),
        QStringLiteral("http://") + kMediaControlPage,
        QString(),
        TAboutForm::tr("You can also check updates of Zendrel at"),
        kUpdatesPage,
        QString(),
        TAboutForm::tr("Zendrel is so simple that it needs little help - you "),
        TAboutForm::tr("just us buttons on toolbars. But there are things to "),
        TAboutForm::tr("mention because they are hidden - control keys "),
        TAboutForm::tr("( when Zendrel window is active ) :"),
        TAboutForm::tr("  A = About window;"),
        TAboutForm::tr("  E = Edit current playlist;"),
        TAboutForm::tr("  H = Hide window completely;"),
        TAboutForm::tr("  < or , = Previous fragment;"),
        TAboutForm::tr("  > or . = Next fragment;"),
        TAboutForm::tr("  O = Open file;"),
        TAboutForm::tr("  P = Play/Pause fragment;"),
        QString(),
        TAboutForm::tr("Zendrel also has tray icon ( there, in bottom-right "),
        TAboutForm::tr("corner of the screen)."),
        TAboutForm::tr("If you click on it Zendrel toggles play/pause."),
        TAboutForm::tr("If you double click - Zendrel window becomes visible."),
        TAboutForm::tr("If you right-click on tray icon then popup menu appears."),
        QString(),
        TAboutForm::tr("You can load (create) and edit playlists i.e. lists of "),
        TAboutForm::tr("files to play with playlist editor and you can choose "),
        TAboutForm::tr("what file to play from combobox in bottom toolbar of "),
        TAboutForm::tr("Zendrel."),
        QString(),
        TAboutForm::tr("Zendrel supports drug'n'drop to play file "),
        TAboutForm::tr("in main window and in playlist editor. "),
        TAboutForm::tr("Command line parameter also supported."),
        QString(),
        TAboutForm::tr("Added options button:"),
        TAboutForm::tr(" - High Priority - player gets higher execution priority"),
        TAboutForm::tr("over other programs and plays files more smoothly."),
        TAboutForm::tr(" - Continuous Play - player cycles playlist, i.e. after"),
        TAboutForm::tr("the last file played it plays first file again."),
        QString(),
        TAboutForm::tr("Try it and enjoy!"),
        QString(),
        QStringLiteral("    ") + kAuthorFirstName,
        TAboutForm::tr("December 5, 1997"),
    };
}

QStringList distributionLines() {
    return {
        QString(),
        TAboutForm::tr("Next versions can become shareware."),
        QString(),
        TAboutForm::tr("Any comments, please, send to "),
        kAuthorMail + QStringLiteral(" ."),
        QString(),
        QStringLiteral("    ") + kAuthorFirstName,
        TAboutForm::tr("December 5, 1997"),
    };
}

QStringList bannerLines() {
    return {
        TAboutForm::tr("Zendrel is the wrapper"),
        TAboutForm::tr("of Microsoft ActiveMovie"),
        TAboutForm::tr("control."),
        QString(),
        TAboutForm::tr("Zendrel allows you control"),
        TAboutForm::tr("ActiveMovie manually or"),
        TAboutForm::tr("through playlists."),
    };
}

// Nothing is shown when no program takes the address (the window has no
// message for it); it is said instead, at once or when the desktop answers.
void noProgramTook(const TURL &url) {
    qCWarning(lcAbout, "opening %s: no program took the address", qUtf8Printable(url.Address()));
}

void launch(TURL &url) {
    if (!url.Launch())
        noProgramTook(url);
}

} // namespace

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent) {
    AboutForm = this;
    setWindowTitle(tr("About Zendrel"));
    // A dialog border: fixed size, only the system menu and its close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(358, 285);
    setFont(arial(11));
    setColour(this, QPalette::WindowText, Qt::black);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 358, 249);
    CompileInfo = new TCompileInfo(QStringLiteral(ZENDREL_VERSION_TEXT), ZENDREL_BUILD_NUMBER,
                                   QStringLiteral(ZENDREL_COMPILE_DATE), this);
    createAboutPage();
    createTextPages();
    createButtons();
    PageControl1->setCurrentWidget(AboutPage);

    GoToActiveMovie = new TURL(this);
    GoToActiveMovie->SetURL(kMediaControlPage);
    GoToZendrel = new TURL(this);
    GoToZendrel->SetURL(kHomePage);
    AuthorMailTo = new TURL(this);
    AuthorMailTo->SetURLType(utMailto);
    AuthorMailTo->SetURL(kAuthorMail);
    for (TURL *url : {GoToActiveMovie, GoToZendrel, AuthorMailTo}) {
        connect(url, &TURL::Answered, this, [url](bool opened) {
            if (!opened)
                noProgramTook(*url);
        });
    }

    // The guards sit here, where Qt calls in; the handlers are plain code.
    const auto guarded = [this](const char *doing, void (TAboutForm::*handler)()) {
        return [this, doing, handler] { RunGuarded(lcAbout, doing, [this, handler] { (this->*handler)(); }); };
    };
    connect(BitBtn1, &QPushButton::clicked, this, &TAboutForm::BitBtn1Click);
    connect(RegBut, &QPushButton::clicked, this, guarded("registering the file types", &TAboutForm::RegButClick));
    connect(IEBgotoAM, &QToolButton::clicked, this, guarded("opening a web page", &TAboutForm::IEBgotoAMClick));
    connect(IEBgotoZendrel, &QToolButton::clicked, this,
            guarded("opening a web page", &TAboutForm::IEBgotoZendrelClick));
    connect(IEBmail, &QToolButton::clicked, this, guarded("writing a mail", &TAboutForm::IEBmailClick));

    ApplyColours();

    // An error in the creation handler is shown; the window exists all the same.
    RunGuarded(lcAbout, "making the about window", [this] { FormCreate(); });
}

int TAboutForm::ShowModal(QWidget *owner, const QList<QWidget *> &alsoBlocked) {
    // Application-modal would block the tray icon's window as well.
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    if (owner) {
        winId();
        owner->window()->winId();
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    // Modal to the owner alone, the other windows wait disabled; any of them may go meanwhile.
    QList<QPointer<QWidget>> disabled;
    for (QWidget *window : alsoBlocked) {
        if (window && window->isEnabled()) {
            window->setEnabled(false);
            disabled.append(window);
        }
    }
    const auto enable = qScopeGuard([&disabled] {
        for (const QPointer<QWidget> &window : std::as_const(disabled)) {
            if (window)
                window->setEnabled(true);
        }
    });
    return exec();
}

TAboutForm::~TAboutForm() {
    if (AboutForm == this)
        AboutForm = nullptr;
}

void TAboutForm::createAboutPage() {
    AboutPage = new QWidget(PageControl1);
    PageControl1->addTab(AboutPage, tr("About"));

    Version = makeLabel(AboutPage, {8, 8, 48, 16}, arial(13, true), kNavy, false);
    Compiled = makeLabel(AboutPage, {204, 8, 61, 16}, arial(13, true), kTeal, false);

    Panel1 = new QFrame(AboutPage);
    Panel1->setGeometry(4, 32, 177, 61);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(3, 3, 3, 3);
    Banner1 = new TBanner(Panel1);
    Banner1->setFont(timesNewRoman(13));
    setColour(Banner1, QPalette::Window, kNavy);
    setColour(Banner1, QPalette::WindowText, Qt::yellow);
    Banner1->SetDirection(TBanner::bdUp);
    Banner1->SetLines(bannerLines());
    panelLayout->addWidget(Banner1);
    // Placed now as the layout will place it, so the banner starts from its real bottom edge.
    Banner1->setGeometry(5, 5, 167, 51);

    IEBgotoAM = makeLink(AboutPage, {204, 32, 113, 25}, tr("Go to Active Movie"));
    IEBgotoZendrel = makeLink(AboutPage, {204, 68, 113, 25}, tr("Go to Zendrel"));

    LabelAbout = makeLabel(AboutPage, {8, 104, 277, 45}, timesNewRoman(13), kNavy, true);
    LabelAbout->setText(tr("Zendrel is currently in testing stage, so any help is greatly appreciated. Enjoy!"));
    fitHeight(LabelAbout);

    Label1 = makeLabel(AboutPage, {8, 164, 117, 14}, arial(11), kTeal, false);
    Label1->setText(tr("Author: %1").arg(kAuthorName));
    Label1->adjustSize();
    IEBmail = makeLink(AboutPage, {160, 160, 157, 21}, kAuthorMail);

    LabelAuthor = makeLabel(AboutPage, {8, 180, 293, 37}, timesNewRoman(13), kTeal, true);
    LabelAuthor->setText(kChatNote);
    fitHeight(LabelAuthor);
}

void TAboutForm::createTextPages() {
    HelpPage = new QWidget(PageControl1);
    PageControl1->addTab(HelpPage, tr("Help"));
    MemoHelp = makeMemo(HelpPage, helpLines());

    DistributionPage = new QWidget(PageControl1);
    PageControl1->addTab(DistributionPage, tr("Distribution"));
    MemoDistribution = makeMemo(DistributionPage, distributionLines());
}

void TAboutForm::createButtons() {
    BitBtn1 = new QPushButton(tr("OK"), this);
    BitBtn1->setGeometry(34, 256, 75, 25);
    BitBtn1->setDefault(true);
    // The picture is drawn by the artwork's owner; until it exists the button has none.
    if (QFile::exists(kOkPicture))
        BitBtn1->setIcon(QIcon(kOkPicture));

    RegBut = new QPushButton(tr("Register file types"), this);
    RegBut->setGeometry(196, 256, 125, 25);
}

void TAboutForm::FormCreate() {
    FileTypesRegistered = TZendrelSettings().FileTypesAreRegistered();
    // Written back at once, so the setting exists after the first start; a
    // store that refuses it must not stop the program from starting.
    WriteOrReport(lcAbout, "storing whether the file types are registered", [this] { SaveRegistrationState(); });
    Version->setText(tr("Version %1.%2").arg(CompileInfo->Version()).arg(CompileInfo->Build()));
    Version->adjustSize();
    Compiled->setText(tr("Compiled %1").arg(CompileInfo->CompileDate()));
    Compiled->adjustSize();
}

void TAboutForm::SaveRegistrationState() {
    // The caption first: when the store refuses the write, the button still says what it will do.
    RegBut->setText(FileTypesRegistered ? tr("Unregister file types") : tr("Register file types"));
    TZendrelSettings().SetFileTypesAreRegistered(FileTypesRegistered);
}

void TAboutForm::BitBtn1Click() {
    accept();
}

void TAboutForm::RegButClick() {
    if (FileTypesRegistered) {
        UnregisterFileTypes();
        FileTypesRegistered = false;
    } else {
        FileTypesRegistered = RegisterFileTypes();
    }
    SaveRegistrationState();
}

void TAboutForm::IEBgotoAMClick() {
    launch(*GoToActiveMovie);
}

void TAboutForm::IEBgotoZendrelClick() {
    launch(*GoToZendrel);
}

void TAboutForm::IEBmailClick() {
    launch(*AuthorMailTo);
}

void TAboutForm::setVisible(bool visible) {
    if (visible && !m_placed) {
        m_placed = true;
        const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::setVisible(visible);
}

void TAboutForm::ApplyColours() {
    // The window's own colours are for a light scheme. On any other (dark,
    // high contrast) the same intents are kept, as light or dark as the
    // scheme's own colours need to be read on it.
    const QPalette scheme = QApplication::palette(this);
    const bool light = Contrast::isLight(scheme);
    const QColor page = scheme.color(QPalette::Window);
    const auto onPage = [&](const QColor &intent) { return light ? intent : Contrast::readable(intent, page); };
    setColour(this, QPalette::WindowText, light ? QColor(Qt::black) : scheme.color(QPalette::WindowText));
    setColour(Version, QPalette::WindowText, onPage(kNavy));
    setColour(Compiled, QPalette::WindowText, onPage(kTeal));
    setColour(LabelAbout, QPalette::WindowText, onPage(kNavy));
    setColour(Label1, QPalette::WindowText, onPage(kTeal));
    setColour(LabelAuthor, QPalette::WindowText, onPage(kTeal));
    const QColor text =
        light ? QColor(Qt::black) : Contrast::readable(scheme.color(QPalette::Text), scheme.color(QPalette::Base));
    for (QPlainTextEdit *memo : {MemoHelp, MemoDistribution})
        setColour(memo, QPalette::Text, text);
}

void TAboutForm::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    // The desktop's scheme changed while the program runs.
    if (event->type() == QEvent::ApplicationPaletteChange)
        ApplyColours();
}

void TAboutForm::keyPressEvent(QKeyEvent *event) {
    // Escape presses the OK button, as the window's cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
