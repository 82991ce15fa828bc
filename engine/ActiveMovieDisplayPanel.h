// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class ActiveMoviePositionBar;
class QLabel;
class QTimer;

// The strip under the picture: the position and the length as text, the
// position bar under them, and in the middle a short message (the volume for
// a moment after it changes) or, until it is cleared, why a medium could not
// be played.
class ActiveMovieDisplayPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int Height = 24;

    explicit ActiveMovieDisplayPanel(QWidget *parent);

    void setPosition(double seconds);
    void setLength(double seconds);
    // Shown for a moment (or for `milliseconds`), then the panel is as before.
    void showMessage(const QString &text, int milliseconds = 0);
    // What the middle of the panel shows now: a message, an error or nothing.
    QString message() const;
    // The medium's "Artist – Title", shown between the times while no message or error is.
    void setTagLine(const QString &text);
    // Shown instead of the times until cleared with "".
    void setError(const QString &text);
    QString error() const { return m_error; }

    ActiveMoviePositionBar *positionBar() const { return m_bar; }

    // "m:ss", or "h:mm:ss" from an hour on.
    static QString formatTime(double seconds);

Q_SIGNALS:
    // The wheel over the panel: the control's volume.
    void wheelTurned(int angleDelta);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showState();
    void setMessageText(const QString &text, const QString &toolTip);
    void elideMessage();

    QLabel *m_position;
    QLabel *m_length;
    QLabel *m_message;
    ActiveMoviePositionBar *m_bar;
    QTimer *m_messageTimer;
    QString m_error;
    QString m_tagLine;
    QString m_messageText; // whole; the label may show it cut
};
