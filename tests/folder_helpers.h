// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The test programs' ways with files in a scratch folder and with time.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <vector>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "configuration/message_boxes.h"

inline QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The program writes text files with the platform's line ends: CRLF on
// Windows, LF elsewhere. `lf_text` as it is then on disk.
#if defined(Q_OS_WIN)
inline constexpr char kLineEnd[] = "\r\n";
#else
inline constexpr char kLineEnd[] = "\n";
#endif
inline QByteArray OnDisk(QByteArray lf_text)
{
    return lf_text.replace("\n", kLineEnd);
}

// How the program names a file of the working directory: its full path, in
// quotes.
inline QString QuotedPath(const QString &name)
{
    return u'"' + QDir::toNativeSeparators(QDir::current().absoluteFilePath(name)) + u'"';
}

// Written in place.
inline void WriteFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// As editors and scripts save: a new file renamed onto the old one.
inline void ReplaceFile(const QString &name, const QByteArray &bytes)
{
    QSaveFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    ASSERT_TRUE(file.commit());
}

// Runs the event loop until `done` or the time is up.
inline bool SpinUntil(const std::function<bool()> &done, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// A test run in a scratch working directory of its own, whose boxes are
// noted in `boxes` and answered with `answer`. Whatever a test builds there
// goes in its own TearDown, before this one's.
class InScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous_dir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        AnswerBoxesWith([this](const BoxRequest &request) {
            boxes.push_back(request);
            return answer;
        });
    }
    void TearDown() override
    {
        AnswerBoxesWith({});
        QDir::setCurrent(previous_dir);
    }

    QTemporaryDir dir;
    QString previous_dir;
    std::vector<BoxRequest> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};
