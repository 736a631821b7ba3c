// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "folder_helpers.h"
#include "keeping/pikaraoke_list.h"

namespace {

// PiKaraoke's server as far as the ticker sees it, on the loopback: each
// path's answer, given with PiKaraoke's headers (its JSON called HTML).
class FakePiKaraoke {
public:
    // Test rows fill this from the front and leave the rest at its defaults, so {queue} is a 200
    // with the HTML header. Whatever is put in headers must end in a line break of its own,
    // because Serve writes Content-Length straight after it.
    struct Answer {
        QByteArray body;
        QByteArray status = "200 OK";
        QByteArray headers = "Content-Type: text/html; charset=utf-8\r\n";
        bool silent = false;  // reads the request, never answers
    };

    FakePiKaraoke()
    {
        // With no port given the system picks a free one, so Address() has to be asked for after
        // this.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            // One newConnection signal can stand for several waiting sockets, hence the loop until
            // none is left.
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    std::map<QByteArray, Answer> answers;
    // Counted by the path as it was asked, query included, once the request's head is complete; a
    // server nobody asked has an empty map.
    std::map<QByteArray, int> asked;
    QTcpServer server;

private:
    void Serve(QTcpSocket *socket)
    {
        // A request may arrive in pieces, so its bytes are gathered by socket until the blank line
        // that ends the head.
        QByteArray &request = requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // "GET /get_queue HTTP/1.1" split at its spaces gives "/get_queue" at index 1; value()
        // gives an empty path where there is no such part.
        const QByteArray path = request.split(' ').value(1);
        ++asked[path];
        // Looked up at each request, so a test can change an answer between two questions. A path
        // without an entry gets the 404.
        const Answer answer = answers.count(path) ? answers[path] : Answer{"<h1>Not Found</h1>", "404 NOT FOUND"};
        // This ends the life of the reference `request`, which is why the path was copied out
        // first. It comes before the silent return, so that way out leaves no bytes behind either.
        requests.erase(socket);
        // The connection stays open with nothing written, so it is the asking side's time limit
        // that has to end the wait.
        if (answer.silent)
            return;
        socket->write("HTTP/1.1 " + answer.status + "\r\nServer: Werkzeug/2.2.2 Python/3.11.2\r\n" + answer.headers
                      + "Content-Length: " + QByteArray::number(answer.body.size())
                      + "\r\nConnection: close\r\n\r\n" + answer.body);
        // Qt sends what is still waiting to be written before it closes the socket; the
        // disconnected signal then deletes it.
        socket->disconnectFromHost();
    }
    std::map<QTcpSocket *, QByteArray> requests;
};

// Sally stands here twice and there are four different names, so a list of three has to merge her
// songs and leave out Cy.
const QByteArray queue = R"([{"user": "Sally", "file": "/home/pi/pikaraoke-songs/a.mp4", "title": "A", "semitones": 0},
 {"user": "Sally", "file": "/home/pi/pikaraoke-songs/b.mp4", "title": "B", "semitones": 0},
 {"user": "Tom", "file": "/home/pi/pikaraoke-songs/c.mp4", "title": "C", "semitones": 2},
 {"user": "Ana", "file": "/home/pi/pikaraoke-songs/d.mp4", "title": "D", "semitones": 0},
 {"user": "Cy", "file": "/home/pi/pikaraoke-songs/e.mp4", "title": "E", "semitones": 0}])";
const QByteArray bob_sings =
    R"({"now_playing": "Song", "now_playing_user": "Bob", "now_playing_command": null, "now_playing_duration": 200,
 "now_playing_transpose": 0, "now_playing_url": "/stream/1", "up_next": "A", "next_user": "Sally",
 "is_paused": false, "volume": 0.85, "transpose_value": 0, "now_playing_position": 12.5, "is_transpose_enabled": true})";
const QString bob_and_three = QStringLiteral("Now singing: Bob \u2022 Up next: 1) Sally 2) Tom 3) Ana");

class PiKaraokeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Asked more often than the program asks, so that each case is quick.
        list = std::make_unique<PiKaraokeList>(nullptr, [] {}, std::chrono::milliseconds(100));
        // Set before the test body calls Follow, so the first question already finds good answers.
        pi.answers["/get_queue"] = {queue};
        pi.answers["/now_playing"] = {bob_sings};
    }
    bool Shows(const QString &text, int ms = 5000)
    {
        // The whole list must be this one line; a further entry beside it would not match.
        return SpinUntil([&] { return list->Entries() == QStringList{text}; }, ms);
    }
    // The reason, or one that starts with `why` and a colon.
    bool Says(const QString &why, int ms = 6000)
    {
        // The state is checked along with the reason. With the colon, "not reachable" also matches
        // "not reachable: no answer within 1 s", but not a longer phrase that merely begins alike.
        return SpinUntil([&] {
            return list->Now() == PiKaraokeList::State::Unreadable
                   && (list->Why() == why || list->Why().startsWith(why + u':'));
        }, ms);
    }

    // Declared before the list and so destroyed after it: the server outlives whoever asks it.
    FakePiKaraoke pi;
    std::unique_ptr<PiKaraokeList> list;
};

TEST_F(PiKaraokeListTest, ShowsWhoSingsAndTheNextSingersEachOnce)
{
    list->Follow(pi.Address(), 3);
    ASSERT_TRUE(Shows(bob_and_three));
    EXPECT_EQ(list->Now(), PiKaraokeList::State::Followed);
    // Between songs, nobody sings: null.
    pi.answers["/now_playing"] = {R"({"now_playing": null, "now_playing_user": null, "up_next": "A"})"};
    EXPECT_TRUE(Shows(QStringLiteral("Up next: 1) Sally 2) Tom 3) Ana")));
    // The other answer still has "up_next": "A", yet the line must say nobody, so the names have
    // to come from the queue.
    pi.answers["/get_queue"] = {"[]"};
    EXPECT_TRUE(Shows(QStringLiteral("Up next: nobody yet")));
}

// Whatever goes wrong, the list on the ticker stays and the line says why;
// the next good answer is shown again.
TEST_F(PiKaraokeListTest, ABadAnswerKeepsTheLastListAndSaysWhy)
{
    struct Case {
        const char *what;
        QByteArray path;
        FakePiKaraoke::Answer answer;
        const char *why;
    };
    // 18 bytes repeated 70,000 times make 1,260,000, which is over 1 MB however it is counted. The
    // closing entry keeps it valid JSON, so size is the one thing wrong with it.
    const QByteArray large = "[" + QByteArray(R"({"user": "Sally"},)").repeated(70'000) + R"({"user": "Tom"}])";
    const Case cases[] = {
        {"the empty body while it starts", "/now_playing", {""}, "not a queue"},
        {"not JSON", "/get_queue", {"<!DOCTYPE html><html><body>PiKaraoke</body></html>"}, "not a queue"},
        {"not an array", "/get_queue", {R"({"user": "Sally"})"}, "not a queue"},
        {"fields of the wrong type", "/get_queue", {R"([{"user": ["Sally"]}])"}, "not a queue"},
        {"over 1 MB", "/get_queue", {large}, "not a queue"},
        {"an error page", "/now_playing", {"<h1>Internal Server Error</h1>", "500 INTERNAL SERVER ERROR"}, "not a queue"},
        {"JSON's own type changes nothing", "/get_queue",
         {R"({"queue": []})", "200 OK", "Content-Type: application/json\r\n"}, "not a queue"},
        {"no answer within the second", "/get_queue", {queue, "200 OK", {}, true}, "not reachable: no answer within 1 s"},
    };
    list->Follow(pi.Address(), 3);
    ASSERT_TRUE(Shows(bob_and_three));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, since the entry itself is overwritten on the next line and put back after the
        // checks.
        const FakePiKaraoke::Answer good = pi.answers[c.path];
        pi.answers[c.path] = c.answer;
        EXPECT_TRUE(Says(QString::fromUtf8(c.why)));
        EXPECT_EQ(list->Entries(), QStringList{bob_and_three});
        pi.answers[c.path] = good;
        // Most rows expect the same reason, so the list must have recovered before the next row
        // starts; otherwise Says could be met by the failure before it.
        EXPECT_TRUE(SpinUntil([&] { return list->Now() == PiKaraokeList::State::Followed; }, 6000));
    }
}

TEST_F(PiKaraokeListTest, AServerThatIsDownIsNotReachableUntilItIsBack)
{
    list->Follow(pi.Address(), 2);
    ASSERT_TRUE(Shows(QStringLiteral("Now singing: Bob \u2022 Up next: 1) Sally 2) Tom")));
    // Read while the server still listens, as serverPort() is 0 after close(). The list goes on
    // asking this address, so the server must come back on the same port.
    const quint16 port = pi.server.serverPort();
    pi.server.close();
    // Refused at once here; a system that tries again first runs out of time.
    EXPECT_TRUE(Says(QStringLiteral("not reachable")));
    EXPECT_EQ(list->Entries(), QStringList{QStringLiteral("Now singing: Bob \u2022 Up next: 1) Sally 2) Tom")});
    // Changed while the server is down: without Sally, the line expected at the end can only come
    // from a fresh answer.
    pi.answers["/get_queue"] = {R"([{"user": "Tom", "file": "c", "title": "C", "semitones": 0}])"};
    ASSERT_TRUE(pi.server.listen(QHostAddress::LocalHost, port));
    EXPECT_TRUE(Shows(QStringLiteral("Now singing: Bob \u2022 Up next: 1) Tom")));
}

// The address is asked only where it points: a redirect is no queue, and
// its target never hears from the ticker.
TEST_F(PiKaraokeListTest, ARedirectIsNotFollowed)
{
    // It holds good answers, so a redirect that was followed would show singers instead of the
    // reason expected below.
    FakePiKaraoke elsewhere;
    elsewhere.answers["/get_queue"] = {queue};
    elsewhere.answers["/now_playing"] = {bob_sings};
    pi.answers["/get_queue"] = {"", "302 FOUND", "Location: " + elsewhere.Address().toUtf8() + "/get_queue\r\n"};
    list->Follow(pi.Address(), 3);
    EXPECT_TRUE(Says(QStringLiteral("not a queue")));
    // No good answer came before the redirect, so there is no earlier list to keep.
    EXPECT_EQ(list->Entries(), QStringList());
    EXPECT_TRUE(elsewhere.asked.empty());
}

TEST_F(PiKaraokeListTest, AnythingButAnHttpAddressIsRefusedUnasked)
{
    list->Follow(QStringLiteral("file:///etc/passwd"), 3);
    // Checked without waiting: the refusal must stand as soon as Follow returns.
    EXPECT_EQ(list->Now(), PiKaraokeList::State::Unreadable);
    EXPECT_EQ(list->Why(), QStringLiteral("not an http address"));
    FakePiKaraoke refused;
    for (const QString &address : {refused.Address() + QStringLiteral("/get_queue?x=1"),
                                   refused.Address().replace(QStringLiteral("//"), QStringLiteral("//host:pw@"))}) {
        list->Follow(address, 3);
        EXPECT_EQ(list->Why(), QStringLiteral("not an http address")) << address.toStdString();
    }
    // By the time another server's answers are shown, a question to the
    // refused one would have come.
    list->Follow(pi.Address(), 3);
    ASSERT_TRUE(Shows(bob_and_three));
    EXPECT_TRUE(refused.asked.empty());
}

}  // namespace
