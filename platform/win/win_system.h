// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

#include "platform/platform.h"

// Windows' answers to the face's questions about files, folders and the
// process; see platform/platform.h.
namespace win {

FileStamp Stamp(const QString &path);
QByteArray FolderIdentity(const QString &folder, QString *why);
QString PrivateFolder(QString *why);
void AllowForeground(qint64 pid);
std::chrono::nanoseconds ProcessCpuTime();

}  // namespace win
