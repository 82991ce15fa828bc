#include "components/FormStorage.h"

#include "components/RegIniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
constexpr int kMissing = -0x7fffffff;
} // namespace

TFormStorage::TFormStorage(QWidget *form, QString iniSection, QString iniFileName)
    : QObject(form), m_form(form), m_section(std::move(iniSection)), m_fileName(std::move(iniFileName)) {}

bool TFormStorage::RestoreFormPlacement() {
    if (!m_form)
        return false;
    const TRegIniFile store(m_fileName);
    const int left = store.ReadInteger(m_section, kLeft, kMissing);
    const int top = store.ReadInteger(m_section, kTop, kMissing);
    if (left == kMissing || top == kMissing)
        return false;
    // A screen that is gone since the last run must not take the window with it.
    const QPoint topLeft(left, top);
    bool onScreen = QGuiApplication::screens().isEmpty();
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().contains(topLeft + QPoint(8, 8));
    if (!onScreen)
        return false;
    m_form->move(topLeft);
    return true;
}

void TFormStorage::SaveFormPlacement() {
    if (!m_form)
        return;
    const QPoint place = m_form->pos();
    TRegIniFile(m_fileName)
        .WriteValues(m_section, {{kLeft, QString::number(place.x())}, {kTop, QString::number(place.y())}});
}
