// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>

#include "keeping/rotation_source.h"

class QNetworkReply;

// PiKaraoke's queue and its singer, asked of its server every two seconds.
// An answer is judged by its body, whatever its header says; a server that
// is down or answers anything but a queue keeps the last list, and says so.
class PiKaraokeList : public RotationSource {
public:
    static constexpr std::chrono::milliseconds look_every{2000};

    // `every`: how often the server is asked, tests aside every two seconds.
    PiKaraokeList(QObject *parent, std::function<void()> changed, std::chrono::milliseconds every = look_every);
    ~PiKaraokeList() override;

    // `address` is the server's, such as "http://127.0.0.1:5555"; anything
    // but an http or https address of a host is refused.
    void Follow(const QString &address, int wanted) override;
    QString Kind() const override { return QStringLiteral("PiKaraoke"); }

    static constexpr std::chrono::milliseconds answer_within{1000};

private:
    struct Asked {
        QPointer<QNetworkReply> reply;
        bool done = false;
        bool too_large = false;
        QByteArray body;
    };
    void Look();
    void Ask(Asked &asked, const QString &path);
    void Answered();
    void Drop();

    QNetworkAccessManager network;
    QTimer look_timer;
    QUrl root;
    Asked queue;
    Asked now_playing;
};
