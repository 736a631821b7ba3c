// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// PiKaraoke's answers, judged by their bodies: it says "text/html" of its
// JSON.

// The largest answer taken; anything larger is no queue.
inline constexpr qint64 largest_pikaraoke_answer = 1024 * 1024;

// "/get_queue": a JSON array of songs in play order, each an object whose
// "user" is a string. The singers' names, a song each; nothing when the body
// is anything else.
std::optional<QStringList> QueueSingers(const QByteArray &body);

// "/now_playing": a JSON object whose "now_playing_user" is a string, or
// null while nobody sings. The inner nothing is nobody; the outer, a body
// that is anything else.
std::optional<std::optional<QString>> NowSinging(const QByteArray &body);

// The server at a host's address, which is only ever an http or https
// address of a host (a port and a final "/" allowed, nothing else): its
// root, such as "http://127.0.0.1:5555". Nothing for anything else.
std::optional<QUrl> PiKaraokeRoot(const QString &address);
