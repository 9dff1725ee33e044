// The pop-up notice's growth: it starts as a 10-pixel strip at the bottom
// of its final rectangle and its top edge rises 10 pixels per tick; the
// remainder of the height (mod 10) is added on the last step.
#pragma once

class PopSlide {
public:
    // Steps for a notice height pixels high; the strip's top is bottom - 10.
    void Begin(int height);
    // One tick: moves top up; true when the growth has ended.
    bool Tick(int& top);

private:
    int m_steps = 0;
    int m_remainder = 0;
    int m_counter = 0;
};
