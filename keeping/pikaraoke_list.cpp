// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keeping/pikaraoke_list.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "store/pikaraoke_answer.h"

// Asks a web server on a timer for its queue and its current singer and turns the two answers into
// one list. Look sends both requests through Ask, whose handlers gather each body in its own
// Asked; Answered waits until both are done, judges them together and reports through Found.
// Follow drops what is under way before it turns to a new address, and no round starts while a
// reply is still held.
PiKaraokeList::PiKaraokeList(QObject *parent, std::function<void()> on_change, std::chrono::milliseconds every)
    : RotationSource(parent, std::move(on_change))
{
    // The server is on the host's own network: asked directly.
    network.setProxy(QNetworkProxy::NoProxy);
    look_timer.setInterval(every);
    connect(&look_timer, &QTimer::timeout, this, &PiKaraokeList::Look);
}

PiKaraokeList::~PiKaraokeList()
{
    Drop();
}

void PiKaraokeList::Drop()
{
    for (Asked *asked : {&queue, &now_playing}) {
        if (asked->reply) {
            // Disconnected first, since abort() emits finished at once, which would run the
            // handler for a look that is being given up.
            asked->reply->disconnect(this);
            asked->reply->abort();
            asked->reply->deleteLater();
        }
        *asked = {};
    }
}

void PiKaraokeList::Follow(const QString &address, int singers)
{
    look_timer.stop();
    Drop();
    Restart(address, singers);
    if (address.isEmpty())
        return;
    const auto server = PiKaraokeRoot(address);
    if (!server) {
        Found(State::Unreadable, QStringLiteral("not an http address"));
        return;
    }
    root = *server;
    look_timer.start();
    Look();
}

void PiKaraokeList::Look()
{
    // A look still waiting for its answers is given its time.
    if (queue.reply || now_playing.reply)
        return;
    Ask(queue, QStringLiteral("/get_queue"));
    Ask(now_playing, QStringLiteral("/now_playing"));
}

void PiKaraokeList::Ask(Asked &asked, const QString &path)
{
    asked = {};
    QUrl url = root;
    url.setPath(path);
    QNetworkRequest request(url);
    // Only ever this server: a redirect is an answer, not a way elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // When this runs out Qt aborts the reply with OperationCanceledError, which Answered words as
    // "no answer within 1 s".
    request.setTransferTimeout(int(answer_within.count()));
    QNetworkReply *reply = network.get(request);
    asked.reply = reply;
    const auto over_limit = [this, &asked, reply] {
        if (reply->bytesAvailable() + asked.body.size() > largest_pikaraoke_answer) {
            // Set before abort(), which runs the finished handler inside this call: the handler
            // then skips reading, and Answered can tell this from a timeout.
            asked.too_large = true;
            reply->abort();
            return;
        }
        asked.body += reply->readAll();
    };
    connect(reply, &QNetworkReply::readyRead, this, over_limit);
    connect(reply, &QNetworkReply::finished, this, [this, &asked, reply, over_limit] {
        if (!asked.too_large && reply->isOpen())
            over_limit();
        asked.done = true;
        Answered();
    });
}

void PiKaraokeList::Answered()
{
    if (!queue.done || !now_playing.done)
        return;
    QString not_reachable;
    bool not_a_queue = false;
    for (Asked *asked : {&queue, &now_playing}) {
        QNetworkReply *reply = asked->reply;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The status goes first, as Qt reports a 404 as an error too: a server that answered is
        // "not a queue", not unreachable. A redirect such as 302 ends here as well. Without any
        // HTTP answer the status is invalid and the error decides.
        if (asked->too_large || (status.isValid() && status.toInt() != 200))
            not_a_queue = true;
        else if (reply->error() == QNetworkReply::OperationCanceledError)
            not_reachable = QStringLiteral("no answer within %1 s").arg(answer_within.count() / 1000);
        else if (reply->error() != QNetworkReply::NoError)
            not_reachable = reply->errorString();
    }
    const auto singers = not_a_queue || !not_reachable.isEmpty() ? std::nullopt : QueueSingers(queue.body);
    const auto singing = singers ? NowSinging(now_playing.body) : std::nullopt;
    for (Asked *asked : {&queue, &now_playing})
        asked->reply->deleteLater();
    // Cleared now, as deleteLater() leaves the replies alive for a while and Look would take them
    // for a round under way.
    queue = {};
    now_playing = {};
    if (!not_reachable.isEmpty() && !not_a_queue)
        Found(State::Unreadable, QStringLiteral("not reachable: %1").arg(not_reachable));
    else if (!singers || !singing)
        Found(State::Unreadable, QStringLiteral("not a queue"));
    else
        Found(State::Followed, {}, FromQueue(*singers, *singing, Wanted()));
}
