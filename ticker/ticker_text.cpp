// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ticker/ticker_text.h"

#include <utility>

#include "ticker/text_prep.h"

TickerText::TickerText(QStringList list) : entries(std::move(list)), line(entries.join(EntryGap()))
{
}
