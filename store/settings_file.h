// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "store/ticker_settings.h"

// "Ticker.ini": window positions, ticker size and frame flag between runs.

inline const QString settings_file_name = QStringLiteral("Ticker.ini");

// The frame flag reads back exactly as it was written, byte for byte (";",
// "=" and bytes that are not UTF-8 included; only the blanks around it go),
// when it is one line of at most this many bytes: with the other lines the
// file then stays well within the size a settings file may have.
inline constexpr qsizetype longest_flag = 500'000;

// The settings in an INI text. Only section "Settings" counts, its keys in any
// letter case; a key that is missing, not a whole number or out of range
// keeps its default, so a damaged file never stops the program starting.
TickerSettings DecodeSettings(const QByteArray &bytes);

// The file as written: the section header, the seven keys, the list's file
// when one is followed (or the karaoke program's database or address, with
// the number of singers shown), an empty line.
QByteArray EncodeSettings(const TickerSettings &settings);

// The defaults, replaced by what a regular file at `path` holds; the reason
// in `why` when there is a file that is not read.
TickerSettings LoadSettings(const QString &path = settings_file_name, QString *why = nullptr);

// Replaces the file as a whole or not at all. Returns the system's reason on
// failure, nothing on success.
std::optional<QString> SaveSettings(const TickerSettings &settings,
                                    const QString &path = settings_file_name);
