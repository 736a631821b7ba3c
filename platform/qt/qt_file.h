// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/platform_files.h"

class QFile;

// What the systems' whole-file reads share, through Qt's files.

// Nothing read, with `reason` in `why`.
std::nullopt_t Refused(FileRefusal *why, const FileRefusal &reason);
// The rest of an opened file, or nothing with the reason in `why`: a file
// that grows while it is read is still read no further than `largest`.
std::optional<QByteArray> ReadOpened(QFile &file, qint64 largest, FileRefusal *why);
