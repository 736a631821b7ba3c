// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/list_line.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ListLine::ListLine(QWidget *parent, std::function<void(const QString &)> choose, std::function<void()> stop)
    : QWidget(parent),
      state(new QLabel(this)),
      choose_button(new QPushButton(QStringLiteral("Choose\u2026"), this)),
      stop_button(new QPushButton(QStringLiteral("Stop following"), this))
{
    state->setTextFormat(Qt::PlainText);
    // However long the path, the window keeps its size: the middle goes.
    state->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    choose_button->setAccessibleName(QStringLiteral("Choose the list file"));
    stop_button->setAccessibleName(QStringLiteral("Stop following the list file"));
    choose_button->setAccessibleDescription(
        QStringLiteral("Chooses a text file another program writes, shown on the ticker after the message"));
    stop_button->setAccessibleDescription(
        QStringLiteral("The ticker no longer shows the list file; the file itself is left as it is"));
    for (QPushButton *button : {choose_button, stop_button})
        button->setAutoDefault(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(state, 1);
    row->addWidget(choose_button);
    row->addWidget(stop_button);
    connect(choose_button, &QPushButton::clicked, this, [this, choose = std::move(choose)] {
        const QString file = QFileDialog::getOpenFileName(
            window(), QStringLiteral("Choose the list file to follow"), QDir::currentPath(),
            QStringLiteral("Text files (*.txt);;All files (*)"));
        if (!file.isEmpty())
            choose(file);
    });
    connect(stop_button, &QPushButton::clicked, this, std::move(stop));
}

QString ListLine::Words(FollowedList::State now, const QString &path, const QString &why)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    switch (now) {
    case FollowedList::State::NotFollowed:
        break;
    case FollowedList::State::Followed:
        return QStringLiteral("List: %1 (followed)").arg(shown);
    case FollowedList::State::Missing:
        return QStringLiteral("List: %1 (missing)").arg(shown);
    case FollowedList::State::Unreadable:
        return QStringLiteral("List: %1 (not readable: %2)").arg(shown, why);
    }
    return QStringLiteral("List: none followed");
}

void ListLine::Show(const FollowedList &list)
{
    words = Words(list.Now(), list.Path(), list.Why());
    state->setToolTip(words);
    state->setAccessibleName(words);
    stop_button->setEnabled(list.Now() != FollowedList::State::NotFollowed);
    Elide();
}

void ListLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Elide();
}

void ListLine::Elide()
{
    state->setText(state->fontMetrics().elidedText(words, Qt::ElideMiddle, state->width()));
}
