#include "ticker/marquee.h"

#include <utility>

Marquee::Marquee(int step, QString first_text)
    : scroll_step(step), text(first_text), text_var(std::move(first_text))
{
}

TextBox Marquee::Box(QSize text_size) const
{
    const int top = anchor.y() - text_size.height() / 2;
    return {anchor.x(), top, anchor.x() + text_size.width(), top + text_size.height()};
}

Marquee::Step Marquee::Tick(const TextBox &box, QSize canvas)
{
    const bool passed_out = box.x2 < 0;
    if (passed_out || box.y1 < 0) {
        anchor = {canvas.width(), canvas.height() / 2};
        if (!passed_out)
            return Step::Placed;
        text = text_var;
        return Step::Wrapped;
    }
    anchor.rx() -= scroll_step;
    return Step::Moved;
}
