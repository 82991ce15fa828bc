// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>

// The program's one exception class. Its message is shown in the standard
// exception box (message, then "."), so it carries no final full stop.
class EZendrelError : public std::exception {
public:
    explicit EZendrelError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
