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
#include <algorithm>

#include "configuration/announcement.h"
#include "platform/platform_files.h"
#include "store/message_file.h"
#include "store/settings_file.h"

#include "keeping/openkj_list.h"

// A row that says which list or rotation the ticker follows, with buttons to choose another or to
// stop. The buttons only lead to the callbacks; the words change when Show is given a FollowedList
// or a RotationSource. Both forms of Show put the whole words in the tooltip and the accessible
// name and end in Elide, which fits the visible text to the width and runs again on a resize.
// Refuse puts a reason in the state's place until the next Show; `refused` and `rotation_shown`
// tell Elide which text to fit.
ListLine::ListLine(QWidget *parent, std::function<void(const QString &)> choose, std::function<void()> stop)
    : QWidget(parent),
      state(new QLabel(this)),
      refusal(new QLabel(this)),
      choose_button(new QPushButton(QStringLiteral("Choose\u2026"), this)),
      stop_button(new QPushButton(QStringLiteral("Stop following"), this))
{
    state->setTextFormat(Qt::PlainText);
    // However long the path, the window keeps its size: the middle goes.
    state->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    refusal->setTextFormat(Qt::PlainText);
    refusal->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    MakeAnnouncement(refusal);
    refusal->hide();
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
    row->addWidget(refusal, 1);
    row->addWidget(choose_button);
    row->addWidget(stop_button);
    // Kept as a member because the menu of OfferRotations reaches it through ChooseFile as well.
    choose_file = std::move(choose);
    connect(choose_button, &QPushButton::clicked, this, &ListLine::ChooseFile);
    connect(stop_button, &QPushButton::clicked, this, std::move(stop));
}

namespace {

// The full path in the system's separators, for display only: a replaced character means it may no
// longer open the file.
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
    // Reached for NotFollowed, which Words and Fitted answer before they would use a state.
    return {};
}

// "Singers (followed): ", the state first, as a list's line has it.
QString RotationState(RotationSource::State now, const QString &why)
{
    // A rotation can be followed and still have a reason to give: "Singers (followed: reason): ".
    // Without one the colon goes too.
    const QString note = why.isEmpty() ? QString() : QStringLiteral(": ") + why;
    switch (now) {
    case RotationSource::State::NotFollowed:
        break;
    case RotationSource::State::Followed:
        return QStringLiteral("Singers (followed%1): ").arg(note);
    case RotationSource::State::Missing:
        return QStringLiteral("Singers (missing): ");
    case RotationSource::State::Unreadable:
        return QStringLiteral("Singers (%1): ").arg(why);
    }
    return {};
}

// Where the rotation comes from: an address as given, a database by its full
// path.
QString RotationPlace(const QString &kind, const QString &where)
{
    // An address must not pass through Shown, which would make it a path below the current folder.
    return kind == QLatin1String("PiKaraoke") ? where : Shown(where);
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
    const FileStamp x = TheFiles().Stamp(a), y = TheFiles().Stamp(b);
    if (!x.exists || !y.exists)
        return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
    // Size and time must agree as well, as an equal id alone may be a guess. A write between the
    // two stamps can make one file look like two; the comparison below still catches that.
    if (x.id == y.id && x.size == y.size && x.modified_ns == y.modified_ns)
        return true;
    // Where the identity is only a guess (Windows), the system's own names.
    const QFileInfo first(a);
    return first.exists() && first == QFileInfo(b);
}

}  // namespace

void ListLine::ChooseFile()
{
    const QString file = QFileDialog::getOpenFileName(window(), QStringLiteral("Choose the list file to follow"),
                                                      QDir::currentPath(),
                                                      QStringLiteral("Text files (*.txt);;All files (*)"));
    // Empty when the dialog was cancelled: what is followed then stays.
    if (!file.isEmpty())
        choose_file(file);
}

void ListLine::OfferRotations(std::function<void(RotationKind, const QString &)> choose_rotation)
{
    auto *menu = new QMenu(choose_button);
    menu->addAction(QStringLiteral("A list file\u2026"), this, &ListLine::ChooseFile);
    // The callback is captured by copy, since the menu's actions run long after this call has
    // returned.
    menu->addAction(QStringLiteral("OpenKJ's database\u2026"), this, [this, choose_rotation] {
        // Where OpenKJ keeps it, when it is there.
        QString start = QDir::currentPath();
        // The first place that holds a file wins; with none, the dialog starts in the current
        // folder.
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
        // A blank address counts as a cancel, and blanks around a pasted one are dropped.
        if (ok && !address.trimmed().isEmpty())
            choose_rotation(RotationKind::PiKaraoke, address.trimmed());
    });
    // From here on a press opens the menu instead of the file dialog, hence the menu's own entry
    // for a list file.
    choose_button->setMenu(menu);
    choose_button->setAccessibleDescription(QStringLiteral(
        "Chooses what the ticker shows after the message: a text file another program writes, OpenKJ's "
        "database or PiKaraoke's queue"));
}

QString ListLine::RotationWords(const QString &kind, RotationSource::State now, const QString &where,
                                const QString &why)
{
    if (now == RotationSource::State::NotFollowed)
        return QStringLiteral("List: none followed");
    return RotationState(now, why) + kind + u' ' + RotationPlace(kind, where);
}

void ListLine::Show(const RotationSource &rotation)
{
    // First, because Elide would go on fitting the old refusal while `refused` is set.
    ShowState();
    rotation_shown = rotation.Now() != RotationSource::State::NotFollowed;
    words = RotationWords(rotation.Kind(), rotation.Now(), rotation.Where(), rotation.Why());
    // Head and place together make up `words`; they are kept apart so that Elide can shorten the
    // place alone.
    rotation_head = RotationState(rotation.Now(), rotation.Why()) + rotation.Kind() + u' ';
    rotation_place = RotationPlace(rotation.Kind(), rotation.Where());
    state->setToolTip(words);
    state->setAccessibleName(words);
    // Before the button is disabled, which would make Qt pass the focus on to the next widget.
    if (!rotation_shown && stop_button->hasFocus())
        choose_button->setFocus(Qt::OtherFocusReason);
    stop_button->setEnabled(rotation_shown);
    Elide();
}

QString ListLine::Words(FollowedList::State now, const QString &path, const QString &why)
{
    if (now == FollowedList::State::NotFollowed)
        return QStringLiteral("List: none followed");
    return Line(StateWords(now, why), Shown(path));
}

// Gives way in steps: the whole line, then the path cut from its left, then the file's name alone.
// At 10 pixels a character, "List (followed): " takes 170; a width of 400 leaves room for 23
// characters of path. A width of 250 leaves 80, too little for the 110 of "…/songs.txt", so the
// line with the bare name is cut at its right end.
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
    // Can be negative, as a long reason is part of `state`; the shorter forms below then apply.
    const int room = width - metrics.horizontalAdvance(Line(state, QString()));
    if (room >= metrics.horizontalAdvance(name))
        return Line(state, metrics.elidedText(shown, Qt::ElideLeft, room));
    // Here the reason gives way before the name does, so that the host still sees which file it is
    // about.
    if (now == FollowedList::State::Unreadable) {
        const QString bare = Line(QStringLiteral("not readable: "), name);
        // `bare` is the line without its reason, so the reason gets just what is left. Where
        // nothing is left, an ellipsis stands for it.
        const QString reason = metrics.elidedText(why, Qt::ElideRight, std::max(0, width - metrics.horizontalAdvance(bare)));
        return Line(QStringLiteral("not readable: ") + (reason.isEmpty() ? ellipsis : reason), name);
    }
    return metrics.elidedText(Line(state, name), Qt::ElideRight, width);
}

// The reason why `path` cannot be followed, or nullopt when nothing speaks against it. Both of the
// program's own files in the current folder are compared through SameFile, so a link to one is
// refused too.
std::optional<QString> ListLine::Refusal(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    for (const QString &own : {message_file_name, settings_file_name})
        if (SameFile(path, QDir::current().absoluteFilePath(own)))
            return QStringLiteral("That is the ticker's own message file");
    return std::nullopt;
}

// The accessible name also serves as the store of the whole reason: Elide reads it back, as the
// label's text may already be cut. The state gives up its place in the row before the
// announcement, and a repeated refusal is spoken again because Announce shows the label anew.
void ListLine::Refuse(const QString &reason)
{
    refused = true;
    refusal->setToolTip(reason);
    refusal->setAccessibleName(reason);
    refusal->setText(reason);
    state->hide();
    Announce(refusal);
}

void ListLine::ShowState()
{
    refused = false;
    refusal->hide();
    state->show();
}

void ListLine::Show(const FollowedList &list)
{
    ShowState();
    // Whichever Show came last decides what Elide fits.
    rotation_shown = false;
    now = list.Now();
    path = list.Path();
    why = list.Why();
    // Whole, whatever the width: the tooltip and the screen reader get what the visible text
    // leaves out.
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

// Each branch starts from the kept whole text, not from what the label shows, so a wider row gets
// back what a narrow one lost. A refusal comes first, as it covers a list and a rotation alike.
void ListLine::Elide()
{
    if (refused) {
        refusal->setText(refusal->fontMetrics().elidedText(refusal->accessibleName(), Qt::ElideRight,
                                                           refusal->width()));
        return;
    }
    if (rotation_shown) {
        // The state stays; the place gives way from its left.
        const QFontMetrics metrics = state->fontMetrics();
        // Zero when the head alone fills the label: the width must not go negative, and the place
        // then gets no room.
        const int room = std::max(0, state->width() - metrics.horizontalAdvance(rotation_head));
        state->setText(rotation_head + metrics.elidedText(rotation_place, Qt::ElideLeft, room));
        return;
    }
    state->setText(Fitted(now, path, why, state->fontMetrics(), state->width()));
}
