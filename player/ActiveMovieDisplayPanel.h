#pragma once

#include <QFrame>

class QLabel;

// The strip under the picture that shows the position and the length.
class ActiveMovieDisplayPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int Height = 20;

    explicit ActiveMovieDisplayPanel(QWidget *parent);

    void setPosition(double seconds);
    void setLength(double seconds);

    // "m:ss", or "h:mm:ss" from an hour on.
    static QString formatTime(double seconds);

private:
    QLabel *m_position;
    QLabel *m_length;
};
