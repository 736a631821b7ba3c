// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

#include "platform/platform.h"

// The POSIX system's answers to the face's questions about files, folders
// and the process; see platform/platform.h.
namespace posix {

// A path's bytes as the system takes them: UTF-8, but for the bytes that are
// no UTF-8, which a text read keeping its bytes holds as the lone surrogates
// U+DC80 to U+DCFF (see store/utf8_bytes.h): those are the bytes again.
// QFile::encodeName would make them "?", a file nobody has.
QByteArray NativeName(const QString &path);

FileFacts Stamp(const QString &path);
QByteArray FolderIdentity(const QString &folder, QString *why);
QString PrivateFolder(QString *why);
QString LocalServerName(const QString &own, const QString &key);
WaylandSocket WaylandDisplay();
std::chrono::nanoseconds ProcessCpuTime();

}  // namespace posix
