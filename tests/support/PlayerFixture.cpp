// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PlayerFixture.h"

#include <QFile>

void ensureApplication() {
    // A test may run with an application object of its own (a run of its own).
    if (!Application) {
        auto *application = new TApplication(qApp); // lives with the QApplication
        application->SetTitle(QStringLiteral("Zendrel"));
    }
}

QAction *sizeModeAction(const QObject &window, int mode) {
    static const char *const names[] = {"Original1", "DoubleOriginal1", "N116Screen1", "N14Screen1", "N12Screen1"};
    return partOf<QAction>(window, names[mode]);
}

PlayerFixture::PlayerFixture(TestWorld::Options worldOptions, bool testOutputs)
    : world(std::make_unique<TestWorld>(worldOptions)) {
    ensureApplication();
    dialogs = std::make_unique<ScriptedDialogs>();
    form = std::make_unique<TPlayerForm>(nullptr, TPlayerForm::Options{testOutputs});
}

PlayerFixture::~PlayerFixture() {
    form.reset();
    dialogs.reset();
}

QStringList PlayerFixture::makeItems(int count, double seconds) {
    QStringList items;
    for (int i = 0; i < count; ++i) {
        const QString name = QString(QChar('a' + i)) + QStringLiteral(".wav");
        items.append(TestMedia::makeWav(world->files() + QLatin1Char('/') + name, seconds, 300 + 100 * i));
    }
    return items;
}

QString PlayerFixture::makeList(const QString &name, const QStringList &lines) {
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + "\r\n";
    return TestMedia::makeFile(world->files() + QLatin1Char('/') + name, text);
}

QStringList PlayerFixture::rows() const {
    QStringList result;
    const auto *list = part<QComboBox>("CBFileName");
    for (int i = 0; i < list->count(); ++i)
        result.append(list->itemText(i));
    return result;
}
