// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// The build's version text, build number and compile date, stamped in when
// the program is built; never changed at run time.
class TCompileInfo : public QObject {
public:
    TCompileInfo(QString version, int build, QString compileDate, QObject *parent)
        : QObject(parent), m_version(std::move(version)), m_build(build), m_compileDate(std::move(compileDate)) {}

    QString Version() const { return m_version; }
    int Build() const { return m_build; }
    QString CompileDate() const { return m_compileDate; }

private:
    QString m_version;
    int m_build;
    QString m_compileDate;
};
