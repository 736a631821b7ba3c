// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration/tab_order.h"

#include <QLayout>
#include <QWidget>

namespace {

// Collects the widgets that take Tab focus by walking the layouts depth first, then links them in
// that order. Only what a layout holds is found, so a child widget placed without one keeps its
// old place in the chain.
void Walk(QLayout *layout, std::vector<QWidget *> &stops)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget()) {
            if (widget->focusPolicy() & Qt::TabFocus)
                stops.push_back(widget);
            // A widget can be a stop and a container too: it comes before its contents.
            Walk(widget->layout(), stops);
        } else {
            Walk(item->layout(), stops);
        }
    }
}

}  // namespace

std::vector<QWidget *> LaidOutTabStops(QWidget *window)
{
    std::vector<QWidget *> stops;
    Walk(window->layout(), stops);
    return stops;
}

void TabTopToBottom(QWidget *window)
{
    const std::vector<QWidget *> stops = LaidOutTabStops(window);
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}
