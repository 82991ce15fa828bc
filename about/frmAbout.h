// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TBanner;
class TCompileInfo;
class TIEButton;
class TURL;

// The about window: version and build date, a scrolling banner, the help and
// distribution texts, three links and the button that registers or
// unregisters the program's file types. Created once at start, shown modally
// (exec()) from the player window; closing only hides it, so the next showing
// finds it on the page and at the place it was left.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);
    ~TAboutForm() override;

    // Controls and components, named as in the window's layout.
    QTabWidget *PageControl1 = nullptr;
    QWidget *AboutPage = nullptr;
    QFrame *Panel1 = nullptr;
    TBanner *Banner1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *LabelAbout = nullptr;
    QLabel *LabelAuthor = nullptr;
    QWidget *HelpPage = nullptr;
    QPlainTextEdit *MemoHelp = nullptr;
    QWidget *DistributionPage = nullptr;
    QPlainTextEdit *MemoDistribution = nullptr;
    QPushButton *RegBut = nullptr;
    TCompileInfo *CompileInfo = nullptr;
    QLabel *Version = nullptr;
    QLabel *Compiled = nullptr;
    TURL *GoToActiveMovie = nullptr;
    TURL *GoToZendrel = nullptr;
    TURL *AuthorMailTo = nullptr;
    TIEButton *IEBgotoAM = nullptr;
    TIEButton *IEBgotoZendrel = nullptr;
    QLabel *Label1 = nullptr;
    TIEButton *IEBmail = nullptr;

    // Handlers, bound to the controls at construction.
    void FormCreate();
    void BitBtn1Click();
    void RegButClick();
    void IEBgotoAMClick();
    void IEBgotoZendrelClick();
    void IEBmailClick();

    // Centres the window on the screen at its first showing only.
    void setVisible(bool visible) override;

    // Shown modally to `owner`, waiting until it is closed: the owner and the
    // windows in `alsoBlocked` (the play list editor) take no input meanwhile,
    // while the tray's own window keeps answering.
    int ShowModal(QWidget *owner, const QList<QWidget *> &alsoBlocked = {});

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SaveRegistrationState();
    void createAboutPage();
    // The texts' colours for the desktop's scheme.
    void ApplyColours();
    void createTextPages();
    void createButtons();

    bool FileTypesRegistered = false;
    bool m_placed = false;
};

extern TAboutForm *AboutForm;
