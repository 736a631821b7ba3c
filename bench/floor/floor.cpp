// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the ticker's start, wake-ups and memory are measured against:
// bare Qt, one always-on-top 400x40 strip that moves a QStaticText 2 px
// every 10 ms on a precise timer, white Courier on black, entering from the
// right edge, and nothing else.
//
// Built a second time as ticker_floor_local_server, it also listens on a
// QLocalServer, as the ticker does to be found by a second start: what
// QtNetwork costs a bare program.
//
// usage: ticker_floor [--framed] [Qt's options]
// Bare (the default), it stands at 0,40 past the window manager; framed, the
// window manager places and frames it.
#include <QApplication>
#include <QPainter>
#include <QStaticText>
#include <QTimer>
#include <QWidget>
#include <cstring>
#ifdef FLOOR_LOCAL_SERVER
#include <QCoreApplication>
#include <QLocalServer>
#endif

namespace {

class Strip : public QWidget {
public:
    explicit Strip(bool framed)
        : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                               | (framed ? Qt::WindowFlags() : Qt::FramelessWindowHint | Qt::BypassWindowManagerHint)),
          text(QStringLiteral("Singer 1 - A Song Title     Singer 2 - Another Song     Singer 3 - A Third Song"))
    {
        setWindowTitle(QStringLiteral("Ticker Floor"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setGeometry(0, 40, 400, 40);
        QFont face(QStringLiteral("Courier"));
        face.setStyleHint(QFont::Courier);
        face.setPixelSize(24);
        setFont(face);
        text.prepare(QTransform(), face);
        x = width();
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, [this] {
            x -= 2;
            if (x < -text.size().width())
                x = width();
            update();
        });
        timer.start(10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setPen(Qt::white);
        painter.drawStaticText(QPointF(x, (height() - text.size().height()) / 2), text);
    }

private:
    QStaticText text;
    QTimer timer;
    qreal x = 0;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool framed = argc > 1 && std::strcmp(argv[1], "--framed") == 0;
#ifdef FLOOR_LOCAL_SERVER
    QLocalServer server;
    server.listen(QStringLiteral("ticker-floor-%1").arg(QCoreApplication::applicationPid()));
#endif
    Strip strip(framed);
    strip.show();
    return QApplication::exec();
}
