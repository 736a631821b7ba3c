// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr char announcement_property[] = "videoTickerAnnouncement";

std::function<void(QWidget *)> &Heard()
{
    static std::function<void(QWidget *)> heard;
    return heard;
}

// The alert role is what AT-SPI readers speak when its object starts to
// show; an alert event by itself reaches no reader there, and on Windows it
// only plays the system's sound, over the show's music.
class AnnouncementAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override
    {
        // A label says what it shows, as the label it is would.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                return label->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *AnnouncementFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(announcement_property).toBool())
        return new AnnouncementAccessible(widget);
    return nullptr;
}

}  // namespace

void MakeAnnouncement(QWidget *widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(AnnouncementFactory);
        return true;
    }();
    (void)installed;
    // Before anything asks for its interface, which Qt then keeps.
    widget->setProperty(announcement_property, true);
    widget->setFocusPolicy(Qt::NoFocus);
}

void Announce(QWidget *widget)
{
    // Shown anew, so that a reader hears it again; not while the keyboard is
    // inside it, which hiding would move.
    const QWidget *focus = QApplication::focusWidget();
    if (widget->isVisible() && !(focus && widget->isAncestorOf(focus)))
        widget->hide();
    else if (widget->isVisible())
        return;
    widget->show();
    if (Heard() && widget->isVisible())
        Heard()(widget);
}

void HearAnnouncementsWith(std::function<void(QWidget *)> heard)
{
    Heard() = std::move(heard);
}

void AnswerButton(QPushButton *button)
{
    button->setFocusPolicy(Qt::TabFocus);
    // Outside a dialog Return and Enter press only an auto-default button.
    button->setAutoDefault(true);
}
