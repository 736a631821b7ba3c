// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Widget tests run headless, listing the tests included.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Wine hands no QT_ variable to a Windows program, so the font folder
    // the offscreen platform needs there comes under a name of our own.
    if (qEnvironmentVariableIsSet("TICKER_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", qgetenv("TICKER_FONTDIR"));
    // Typing kept while a question is open goes to a state folder of the
    // tests' own, never the user's.
    const QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
