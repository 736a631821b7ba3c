// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/change_bar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "configuration/announcement.h"

// Builds a bar that asks a question with two buttons and hands each answer to its callback. The
// constructor without Words only supplies the wording about Ticker.txt and passes on to the other,
// which does the building. The bar does not hide itself after a click: what follows is up to the
// callbacks.
void LookOfABar(QFrame *bar)
{
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setAutoFillBackground(true);
    QPalette colours = bar->palette();
    // Background and text change together, so that the text keeps the contrast the tip's colours
    // were chosen for.
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    bar->setPalette(colours);
}

ChangeBar::ChangeBar(QWidget *parent, std::function<void()> take, std::function<void()> keep)
    : ChangeBar(parent,
                {QStringLiteral("Ticker.txt changed: another program wrote a new text while "
                                "the editor held changes not saved yet."),
                 QStringLiteral("Take the file's text"), QStringLiteral("Keep the editor's text")},
                std::move(take), std::move(keep))
{
}

ChangeBar::ChangeBar(QWidget *parent, const Words &words, std::function<void()> take, std::function<void()> keep)
    : QFrame(parent), take_button(new QPushButton(words.take, this)), keep_button(new QPushButton(words.keep, this))
{
    LookOfABar(this);
    MakeAnnouncement(this);

    auto *label = new QLabel(words.text, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The bar is a frame, so AnnouncementAccessible finds no label text in it; without this name a
    // reader would have no words to speak.
    setAccessibleName(label->text());
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 3, 3, 3);
    rows->addWidget(label);
    auto *row = new QHBoxLayout;
    rows->addLayout(row);
    row->addStretch(1);
    for (QPushButton *button : {take_button, keep_button}) {
        AnswerButton(button);
        row->addWidget(button);
    }
    take_button->setAccessibleDescription(
        QStringLiteral("The editor takes the text the other program wrote, and the ticker shows it"));
    keep_button->setAccessibleDescription(
        QStringLiteral("The editor's text is written over the other program's, in Ticker.txt"));
    // The bar is the connection's context, so the callback is dropped with the bar.
    connect(take_button, &QPushButton::clicked, this, std::move(take));
    connect(keep_button, &QPushButton::clicked, this, std::move(keep));
}
