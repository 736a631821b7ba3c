#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "app/message_boxes.h"
#include "app/zozediz_udediz.h"
#include "ticker/ticker_window.h"

namespace {

// Builds the program without its event loop and answers its boxes.
class App : public ::testing::Test {
protected:
    void SetUp() override
    {
        AnswerBoxesWith([this](const BoxRequest &request) {
            boxes.push_back(request);
            return QMessageBox::Ok;
        });
        gui = std::make_unique<ZozedizUdediz>(1, ZozedizUdediz::StartOnly{});
    }
    void TearDown() override
    {
        gui.reset();
        AnswerBoxesWith({});
    }

    void Type(const QString &text) { gui->te->setPlainText(text); }

    std::unique_ptr<ZozedizUdediz> gui;
    std::vector<BoxRequest> boxes;
};

TEST_F(App, BuildsBothWindowsFromTheDefaults)
{
    EXPECT_EQ(gui->root->windowTitle(), "Video Ticker Configuration");
    EXPECT_EQ(gui->root->size(), QSize(550, 350));
    EXPECT_EQ(gui->root->minimumSize(), gui->root->maximumSize());
    EXPECT_EQ(gui->root->pos(), QPoint(100, 100));
    EXPECT_EQ(gui->cw->size(), QSize(400, 40));
    EXPECT_EQ(gui->cw->pos(), QPoint(10, 10));
    EXPECT_EQ(gui->cw->canvas->size(), QSize(400, 40));
    EXPECT_EQ(gui->cw->font_size, 24);
    EXPECT_TRUE(gui->cw->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(gui->cw->windowFlags() & Qt::BypassWindowManagerHint);
    EXPECT_EQ(gui->tf, "ON");
    // The ticker goes with the configuration window.
    EXPECT_EQ(gui->cw->parentWidget(), gui->root.data());
}

TEST_F(App, KeepsBothButtonsInsideTheWindow)
{
    for (const QPushButton *button : {gui->setup_button, gui->apply_button}) {
        const QRect in_root(button->mapTo(gui->root, QPoint(0, 0)), button->size());
        EXPECT_TRUE(gui->root->rect().contains(in_root)) << button->text().toStdString();
        EXPECT_TRUE(button->isVisible());
    }
    EXPECT_LT(gui->setup_button->mapTo(gui->root, QPoint(0, 0)).x(),
              gui->apply_button->mapTo(gui->root, QPoint(0, 0)).x());
}

TEST_F(App, SetupFlipsTheFlagAndSaysWhatItSet)
{
    const QString off = "Ticker frame turned\nOFF restart program.";
    const QString on = "Ticker frame turned ON\nrestart program,then\ndrag and resize ticker.";

    gui->setup_button->click();
    EXPECT_EQ(gui->tf, "OFF");
    gui->setup_button->click();
    EXPECT_EQ(gui->tf, "ON");
    // Anything but exactly "ON" turns it on.
    gui->tf = "off";
    gui->Setup();
    EXPECT_EQ(gui->tf, "ON");

    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, off);
    EXPECT_EQ(boxes[1].text, on);
    EXPECT_EQ(boxes[2].text, on);
    for (const BoxRequest &box : boxes) {
        EXPECT_EQ(box.title, "Setup");
        EXPECT_EQ(box.icon, QMessageBox::Information);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
    }
    // The running ticker keeps its frame until the next start.
    EXPECT_FALSE(gui->cw->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(App, ApplyHandsTheCleanedTextToTheTickerOnly)
{
    EXPECT_EQ(gui->cw->text_var(), "     ");  // the empty editor, applied at start

    Type("Welcome\nSingers:\n\n");
    gui->apply_button->click();
    EXPECT_EQ(gui->cw->text_var(), "Welcome     Singers:");
    EXPECT_EQ(gui->te->toPlainText(), "Welcome\nSingers:\n\n");
    // The first pass still shows the banner.
    EXPECT_TRUE(gui->cw->Item().Text().contains("Vesmar's Karaoke Ticker"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(App, EditorTextKeepsWhatTheHostTyped)
{
    Type(QString::fromUtf16(u"Zo\u00eb\u00a0Smith\nBj\u00f6rk \u263a"));
    EXPECT_EQ(EditorFullText(gui->te), QString::fromUtf16(u"Zo\u00eb\u00a0Smith\nBj\u00f6rk \u263a\n"));
    EXPECT_EQ(EditorFullText(gui->te).count(u'\n'), 2);

    Type("");
    EXPECT_EQ(EditorFullText(gui->te), "\n");
}

TEST_F(App, EditorTakesPastedRichTextAsPlainText)
{
    auto *mime = new QMimeData;
    mime->setHtml("<b>Bold</b> <img src=x>singer");
    mime->setText("Bold singer");
    QGuiApplication::clipboard()->setMimeData(mime);
    Type("");
    gui->te->paste();
    EXPECT_EQ(EditorFullText(gui->te), "Bold singer\n");
}

TEST_F(App, TheTickerRefusesToCloseButClosingTheConfigurationWindowEndsAll)
{
    QPointer<TickerWindow> ticker = gui->cw.data();
    QCloseEvent close;
    QCoreApplication::sendEvent(ticker, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(ticker->isVisible());

    gui->root->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gui->root.isNull());
    EXPECT_TRUE(ticker.isNull());
}

}  // namespace
