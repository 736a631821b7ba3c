// SPDX-FileCopyrightText: 2026 Video Ticker developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include "store/ticker_settings.h"
#include <vector>

// Where the windows go, as pure rules over rectangles: which screens there
// are comes in, where to show a window goes out.

// True when some screen shows a piece of the window the host could grab: at
// least 100 px (or the whole width, if narrower) of its top 20 px.
bool Reachable(const QRect &window, const std::vector<QRect> &screens);

// Where a window is put when its own place is on no screen: the configuration
// window in the middle of the primary screen, the ticker at its top-left.
enum class Rescue { Centre, TopLeft };

// `stored` where a piece of it is on some screen, or else moved onto
// `primary` (its available area) as `rescue` says, its size kept.
QRect PlaceOnScreens(const QRect &stored, const std::vector<QRect> &screens, const QRect &primary,
                     Rescue rescue);

// The ticker is a strip: the largest it may be is the desktop's width (all
// screens together) and half the height of the screen it is on, the one that
// shows most of its top edge (or, with the edge on none, most of it), or else
// the primary screen (`primary`, as rescued). Cutting its height changes
// neither, so a strip cut to this bound is within it again.
QSize StripBound(const QRect &ticker, const std::vector<QRect> &screens, const QRect &primary);
// `ticker` with its size cut down to that.
QRect AsStrip(const QRect &ticker, const std::vector<QRect> &screens, const QRect &primary);

// Where the ticker is shown, and how large: the file's `stored` place cut to
// the desktop's width, that strip kept where a piece of it can be grabbed or
// else rescued to the primary screen's top-left, then cut to a strip there.
// Its own answer gives the same answer again.
QRect PlaceStrip(const QRect &stored, const std::vector<QRect> &screens, const QRect &primary);

// `window` where it does not lie under `ticker` (both with their frames): as
// it is when clear of it, or else moved just below the ticker, or just above
// it, or to the top of another screen; on the screen it is on first, and
// wholly on a screen. As it is when no such place is clear.
QRect ClearOf(const QRect &window, const QRect &ticker, const std::vector<QRect> &screens);

// Whether `ticker`, as far as it reaches on the screen (its frame included),
// hides the title bar or the `buttons` (a rectangle of its inside) of a
// window at `window` (where its frame begins, and its inside's size) that
// the window manager frames by `frame`; none yet known counts as a title bar
// of assumed_title_bar px.
inline constexpr int assumed_title_bar = 24;
bool HidesControls(const QRect &window, const QMargins &frame, const QRect &buttons, const QRect &ticker);

// How far a frame not yet there may reach right of and below a window's
// place: borders and a title bar.
inline constexpr QMargins frame_allowance(0, 0, 16, 48);

// The configuration window's place, `wanted`, as the ticker leaves it: as it
// is where the ticker hides neither its title bar nor its buttons, else moved
// clear of `reach`, as far as the ticker may reach (beyond `ticker` by the
// allowance for a frame not yet known), as ClearOf has it.
QRect ClearOfTicker(const QRect &wanted, const QMargins &frame, const QRect &buttons, const QRect &ticker,
                    const QRect &reach, const std::vector<QRect> &screens);

// Once the frames are known: whether a window the start moved from `wanted`
// to `asked` stays there. It does while the ticker, `ticker` with its real
// frame, would still hide the controls at `wanted` but not at `asked`: one
// move at the start, not two.
bool StaysWhereMoved(const QRect &asked, const QRect &wanted, const QMargins &frame, const QRect &buttons,
                     const QRect &ticker);

// The place of one window as the host arranged it, kept apart from where the
// program had to put it and from how the window manager framed it. What is
// stored is the place the host chose: the file's place, unless the host has
// moved or resized the window since the program last put it somewhere; then
// the place the program asked for plus how far the inside has moved, and the
// size the host gave it, within the file's limits. Nothing depends on the frame, so a
// window nobody touches is stored exactly as it was read, under every window
// manager.
class WindowPlace {
public:
    WindowPlace() = default;
    explicit WindowPlace(const QRect &file) : stored(file), asked(file) {}

    // The program puts the window at `where`; its inside settles later.
    void Ask(const QRect &where);
    // The inside as it is once the window manager has done with the request.
    void Settled(const QRect &inside);
    bool IsSettled() const { return settled; }
    const QRect &Asked() const { return asked; }

    // The place to store, given the inside now.
    QRect Current(const QRect &inside) const;
    // The host's place now becomes what the file will say, before the program
    // puts the window somewhere else.
    void Keep(const QRect &inside);
    const QRect &Stored() const { return stored; }

private:
    QRect stored;
    QRect asked;
    QRect reference;
    bool settled = false;
    // Since the window settled: then even a move back to where it settled is
    // the host's place.
    bool host_moved = false;
};
