// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ActiveMovie.h"
#include "foundation/Application.h"
#include "player/PlaybackController.h"
#include "player/ZendrelForm.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWorld.h"

#include <QAction>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// A part of a window by its object name (the names of the window's layout);
// a part that is not there ends the run.
template<class T> T *partOf(const QObject &window, const char *name) {
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// The display menu's item for a size mode (MovieWindowSize 0..4).
QAction *sizeModeAction(const QObject &window, int mode);

// One player window in a private world, with scripted dialogs and media of
// its own. Build a fresh one per test function.
struct PlayerFixture {
    explicit PlayerFixture(TestWorld::Options world = {}, bool testOutputs = true);
    ~PlayerFixture();

    // Short WAVs named a.wav, b.wav, ... in the world's files folder.
    QStringList makeItems(int count, double seconds = 0.3);
    // A play list file naming the lines as given, CR LF after each.
    QString makeList(const QString &name, const QStringList &lines);

    TActiveMovie *movie() const { return form->ActiveMovie(); }
    template<class T> T *part(const char *name) const { return partOf<T>(*form, name); }
    QStringList rows() const;

    std::unique_ptr<TestWorld> world;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TPlayerForm> form;
};

// The application object every player test needs once.
void ensureApplication();
