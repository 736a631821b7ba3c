// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/list_line.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "keeping/openkj_list.h"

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
    choose_file = std::move(choose);
    connect(choose_button, &QPushButton::clicked, this, &ListLine::ChooseFile);
    connect(stop_button, &QPushButton::clicked, this, std::move(stop));
}

void ListLine::ChooseFile()
{
    const QString file = QFileDialog::getOpenFileName(window(), QStringLiteral("Choose the list file to follow"),
                                                      QDir::currentPath(),
                                                      QStringLiteral("Text files (*.txt);;All files (*)"));
    if (!file.isEmpty())
        choose_file(file);
}

void ListLine::OfferRotations(std::function<void(RotationKind, const QString &)> choose_rotation)
{
    auto *menu = new QMenu(choose_button);
    menu->addAction(QStringLiteral("A list file\u2026"), this, &ListLine::ChooseFile);
    menu->addAction(QStringLiteral("OpenKJ's database\u2026"), this, [this, choose_rotation] {
        // Where OpenKJ keeps it, when it is there.
        QString start = QDir::currentPath();
        for (const QString &place : OpenKjList::DefaultDatabases()) {
            if (QFileInfo(place).isFile()) {
                start = place;
                break;
            }
        }
        const QString file = QFileDialog::getOpenFileName(
            window(), QStringLiteral("Choose OpenKJ's database"), start,
            QStringLiteral("OpenKJ's database (openkj.sqlite);;SQLite files (*.sqlite);;All files (*)"));
        if (!file.isEmpty())
            choose_rotation(RotationKind::OpenKj, file);
    });
    menu->addAction(QStringLiteral("PiKaraoke's address\u2026"), this, [this, choose_rotation] {
        bool ok = false;
        const QString address = QInputDialog::getText(
            window(), QStringLiteral("Follow PiKaraoke"),
            QStringLiteral("PiKaraoke's address, as its QR code gives it:"), QLineEdit::Normal,
            QStringLiteral("http://127.0.0.1:5555"), &ok);
        if (ok && !address.trimmed().isEmpty())
            choose_rotation(RotationKind::PiKaraoke, address.trimmed());
    });
    choose_button->setMenu(menu);
    choose_button->setAccessibleDescription(QStringLiteral(
        "Chooses what the ticker shows after the message: a text file another program writes, OpenKJ's "
        "database or PiKaraoke's queue"));
}

QString ListLine::RotationWords(const QString &kind, RotationSource::State now, const QString &where,
                                const QString &why)
{
    const QString shown = now == RotationSource::State::NotFollowed ? QString()
                          : kind == QLatin1String("PiKaraoke")
                              ? where
                              : QDir::toNativeSeparators(QFileInfo(where).absoluteFilePath());
    const QString note = why.isEmpty() ? QString() : QStringLiteral(": ") + why;
    switch (now) {
    case RotationSource::State::NotFollowed:
        break;
    case RotationSource::State::Followed:
        return QStringLiteral("Singers: %1 %2 (followed%3)").arg(kind, shown, note);
    case RotationSource::State::Missing:
        return QStringLiteral("Singers: %1 %2 (missing)").arg(kind, shown);
    case RotationSource::State::Unreadable:
        return QStringLiteral("Singers: %1 %2 (%3)").arg(kind, shown, why);
    }
    return QStringLiteral("List: none followed");
}

void ListLine::Show(const RotationSource &rotation)
{
    words = RotationWords(rotation.Kind(), rotation.Now(), rotation.Where(), rotation.Why());
    state->setToolTip(words);
    state->setAccessibleName(words);
    stop_button->setEnabled(rotation.Now() != RotationSource::State::NotFollowed);
    Elide();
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
