#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QWidget>

// Keeps a window's position (not its size) in a section of the settings store.
// Restore places the window where it was left, as long as that is still on a
// screen; Save stores the current place.
class TFormStorage : public QObject {
    Q_OBJECT
public:
    TFormStorage(QWidget *form, QString iniSection, QString iniFileName = QStringLiteral("Orvanta Software"));

    QString IniSection() const { return m_section; }
    QString IniFileName() const { return m_fileName; }

    // True when a stored position was applied.
    bool RestoreFormPlacement();
    void SaveFormPlacement();

private:
    QPointer<QWidget> m_form;
    QString m_section;
    QString m_fileName;
};
