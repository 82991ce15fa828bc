// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class ActiveMoviePositionBar;
class QLabel;
class QTimer;
class QToolButton;

// The strip under the picture: the position and the length as text, the
// position bar under them, and in the middle a short message (the volume for
// a moment after it changes) or, until it is cleared, why a medium could not
// be played. Full screen, where it is all there is, it also holds previous,
// play/pause and next before the times and the volume's state after them.
class ActiveMovieDisplayPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int Height = 24;

    explicit ActiveMovieDisplayPanel(QWidget *parent);

    void setPosition(double seconds);
    void setLength(double seconds);
    // Shown for a moment (or for `milliseconds`), then the panel is as before. The one
    // way anything tells the user something in passing.
    void showMessage(const QString &text, int milliseconds = 0);
    // The volume's message: a click on it while it shows asks for mute.
    void showVolume(const QString &text);
    // What the middle of the panel shows now: a message, an error or nothing.
    QString message() const;
    // The medium's "Artist – Title" (its fields, from the medium: plain text, each
    // on its own in direction), shown between the times while no message or error is.
    void setTagLine(const QStringList &fields);
    // Said between the times in the tag line's place until cleared with "": what
    // the user must know of the open medium (that its picture cannot be shown).
    void setNotice(const QString &text);
    // Shown instead of the times until cleared with "".
    void setError(const QString &text);
    QString error() const { return m_error; }
    // What the panel says while nothing is open, instead of the times ("" for the times).
    void setHint(const QString &text);

    ActiveMoviePositionBar *positionBar() const { return m_bar; }

    // The full-screen controls: shown or not, the play button's look, the volume's text.
    void setFullScreenControls(bool shown);
    void setRunning(bool running);
    void setVolumeState(const QString &text);

    // The control around has the focus: the panel shows it with a frame.
    void setPictureFocused(bool focused);
    // The least width that shows the position and the length whole, side by side.
    int timesWidth() const;

    // "m:ss", or "h:mm:ss" from an hour on.
    static QString formatTime(double seconds);

Q_SIGNALS:
    // The wheel over the panel: the control's volume.
    void wheelTurned(int angleDelta);
    // A click on the volume's message while it shows.
    void volumeClicked();
    void previousClicked();
    void playPauseClicked();
    void nextClicked();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showState();
    // `shown` is `text` as drawn: one line, its direction marks kept to itself.
    void setMessageText(const QString &text, const QString &shown, bool toolTip);
    void elideMessage();
    // The lower half of the panel is the position bar's: a few pixels are hard to hit.
    bool onBar(const QPointF &at) const;
    double barX(const QPointF &at) const;
    void hover(const QMouseEvent *event);

    QLabel *m_position;
    QLabel *m_length;
    QLabel *m_message;
    QWidget *m_transport;
    QToolButton *m_playPause;
    QLabel *m_volume;
    ActiveMoviePositionBar *m_bar;
    QTimer *m_messageTimer;
    QString m_error;
    QString m_tagLine;
    QString m_tagShown;
    QString m_notice;
    QString m_messageText;  // whole; the label may show it cut
    QString m_messageShown; // the same as drawn
    QString m_hint;
    bool m_volumeShown = false;
    bool m_pictureFocused = false;
};
