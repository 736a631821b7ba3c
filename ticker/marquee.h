#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

// Bounding box of the marquee text in canvas pixels, right and bottom exclusive.
struct TextBox {
    int x1, y1, x2, y2;
};

// The scrolling text as a state machine over its measured box: the view
// measures, the marquee decides. Its anchor is the middle of the text's left
// edge.
class Marquee {
public:
    enum class Step { Placed, Moved, Wrapped };

    Marquee(int step, QString first_text);

    // Box of the text at the current anchor, for a text of the given size.
    TextBox Box(QSize text_size) const;

    // One tick: a text that has passed out at the left wraps to the right edge
    // and takes the pending text; one whose top is above the canvas (not yet
    // placed on a canvas of its real size) is placed there, text unchanged;
    // anything else moves scroll_step pixels left.
    Step Tick(const TextBox &box, QSize canvas);

    void SetPending(const QString &pending) { text_var = pending; }
    const QString &Pending() const { return text_var; }
    const QString &Text() const { return text; }
    QPoint Anchor() const { return anchor; }

private:
    int scroll_step;
    QPoint anchor{0, -2000};
    QString text;
    QString text_var;
};
