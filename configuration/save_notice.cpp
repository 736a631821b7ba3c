// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/save_notice.h"

#include <QHBoxLayout>
#include <QLabel>

#include "configuration/announcement.h"
#include "configuration/change_bar.h"

// The notice starts hidden, and the label's text serves as the memory of the last reason: Say
// compares each new text with it before changing or announcing anything.
SaveNotice::SaveNotice(QWidget *parent) : QFrame(parent), label(new QLabel(this))
{
    LookOfABar(this);
    MakeAnnouncement(this);
    label->setTextFormat(Qt::PlainText);  // the system's reason is no markup
    label->setWordWrap(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 3, 3);
    row->addWidget(label);
    hide();
}

void SaveNotice::Say(const QString &text)
{
    // isVisible is also false while the window itself is hidden, so the same reason said then goes
    // on to Announce again.
    if (text == label->text() && isVisible() == !text.isEmpty())
        return;
    label->setText(text);
    setAccessibleName(text);
    if (text.isEmpty())
        hide();
    else
        Announce(this);
}
