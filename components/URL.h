// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// The kind of address; decides the prefix put in front of it.
enum TURLType { utFile, utFtp, utGopher, utHttp, utHttps, utMailto, utNews, utTelnet, utWais };

// Opens an address with the program the desktop associates with its kind.
// A form holds one per link; a click handler calls Launch().
class TURL : public QObject {
    Q_OBJECT
public:
    explicit TURL(QObject *owner = nullptr) : QObject(owner) {}

    // The address without its scheme prefix (a host and path, a mail address ...).
    QString URL() const { return m_url; }
    void SetURL(const QString &url) { m_url = url; }
    TURLType URLType() const { return m_type; }
    void SetURLType(TURLType type) { m_type = type; }

    // The prefix of a kind; empty for a value outside the enumeration.
    static QString Prefix(TURLType type);
    // What is handed on: the prefix, always, then URL (so "http://" may stand twice).
    QString Address() const { return Prefix(m_type) + m_url; }

    // False at once for an empty URL, or when the desktop has no opener to
    // hand it to; otherwise true, without waiting for the opener: Answered
    // tells later whether it found a program. A long address is passed on whole.
    bool Launch();

Q_SIGNALS:
    // Once for each launch that returned true, when the desktop's opener has
    // answered: whether it found and started a program for the address.
    void Answered(bool opened);

private:
    QString m_url;
    TURLType m_type = utHttp;
};
