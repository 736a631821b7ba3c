// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/list_line.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "platform/platform.h"
#include "store/message_file.h"
#include "store/settings_file.h"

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

namespace {

QString Shown(const QString &path)
{
    QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // A byte that is no UTF-8, kept as a lone surrogate, shows as what it
    // is: a character nobody can read.
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown[i].isLowSurrogate() && (i == 0 || !shown[i - 1].isHighSurrogate()))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

// The state in the line's parentheses; `why` as the reason given.
QString StateWords(FollowedList::State now, const QString &why)
{
    switch (now) {
    case FollowedList::State::NotFollowed:
        break;
    case FollowedList::State::Followed:
        return QStringLiteral("followed");
    case FollowedList::State::Missing:
        return QStringLiteral("missing");
    case FollowedList::State::Unreadable:
        return QStringLiteral("not readable: ") + why;
    }
    return {};
}

QString Line(const QString &state, const QString &path)
{
    return QStringLiteral("List (%1): %2").arg(state, path);
}

// The same file, whatever name reaches it (a link, another name of the
// folder, another case where the system's names have none): by the system's
// identity where both are there, by the full name where one is not.
bool SameFile(const QString &a, const QString &b)
{
    const FileFacts x = ThePlatform().Stamp(a), y = ThePlatform().Stamp(b);
    if (!x.exists || !y.exists)
        return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
    if (x.id == y.id && x.size == y.size && x.modified_ns == y.modified_ns)
        return true;
    // Where the identity is only a guess (Windows), the system's own names.
    const QFileInfo first(a);
    return first.exists() && first == QFileInfo(b);
}

}  // namespace

QString ListLine::Words(FollowedList::State now, const QString &path, const QString &why)
{
    if (now == FollowedList::State::NotFollowed)
        return QStringLiteral("List: none followed");
    return Line(StateWords(now, why), Shown(path));
}

QString ListLine::Fitted(FollowedList::State now, const QString &path, const QString &why,
                         const QFontMetrics &metrics, int width)
{
    const QString whole = Words(now, path, why);
    if (now == FollowedList::State::NotFollowed || metrics.horizontalAdvance(whole) <= width)
        return whole;
    const QString shown = Shown(path);
    const QString ellipsis(QChar(0x2026));
    // At least the file's name, after what was left out of its folder.
    const QString name = ellipsis + QDir::separator() + QFileInfo(QDir::fromNativeSeparators(shown)).fileName();
    const QString state = StateWords(now, why);
    const int room = width - metrics.horizontalAdvance(Line(state, QString()));
    if (room >= metrics.horizontalAdvance(name))
        return Line(state, metrics.elidedText(shown, Qt::ElideLeft, room));
    if (now == FollowedList::State::Unreadable) {
        const QString bare = Line(QStringLiteral("not readable: "), name);
        const QString reason = metrics.elidedText(why, Qt::ElideRight, std::max(0, width - metrics.horizontalAdvance(bare)));
        return Line(QStringLiteral("not readable: ") + (reason.isEmpty() ? ellipsis : reason), name);
    }
    return metrics.elidedText(Line(state, name), Qt::ElideRight, width);
}

std::optional<QString> ListLine::Refusal(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    for (const QString &own : {message_file_name, settings_file_name})
        if (SameFile(path, QDir::current().absoluteFilePath(own)))
            return QStringLiteral("That is the ticker's own message file");
    return std::nullopt;
}

void ListLine::Refuse(const QString &reason)
{
    refused = true;
    words = reason;
    state->setToolTip(words);
    state->setAccessibleName(words);
    state->setText(words);
}

void ListLine::Show(const FollowedList &list)
{
    refused = false;
    now = list.Now();
    path = list.Path();
    why = list.Why();
    words = Words(now, path, why);
    state->setToolTip(words);
    state->setAccessibleName(words);
    const bool stoppable = now != FollowedList::State::NotFollowed;
    // Stopped from the keyboard, the keyboard stays on the line: the next
    // widget would be Setup, which a Return would press.
    if (!stoppable && stop_button->hasFocus())
        choose_button->setFocus(Qt::OtherFocusReason);
    stop_button->setEnabled(stoppable);
    Elide();
}

void ListLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Elide();
}

void ListLine::Elide()
{
    if (refused) {
        state->setText(state->fontMetrics().elidedText(words, Qt::ElideRight, state->width()));
        return;
    }
    state->setText(Fitted(now, path, why, state->fontMetrics(), state->width()));
}
