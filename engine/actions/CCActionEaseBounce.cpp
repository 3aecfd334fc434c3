/*
 * Computes the bounce curve and its in, out and in-out forms; each form passes t = 0 and t = 1
 * through unchanged so the inner action gets exact ends.
 */
#include "engine/actions/CCActionEaseBounce.h"

double CCEaseBounce::bounceTime(double t) const {
    // The thresholds are exact doubles, the offsets float values.
    auto parabola = [](double w, double top) { return w * (w * 7.5625) + top; };
    // 7.5625 is 2.75², so the first parabola reaches exactly 1 at t = 1/2.75.
    if (t < 1 / 2.75) return parabola(t, 0);
    if (t < 2 / 2.75) return parabola(t - 0.5454545617103577, 0.75);
    if (t < 2.5 / 2.75) return parabola(t - 0.8181818127632141, 0.9375);
    return parabola(t - 0.9545454382896423, 0.984375);
}

void CCEaseBounceIn::update(ccTime t) { updateInner(t == 0 || t == 1 ? t : 1 - bounceTime(1 - t)); }

CCActionEase* CCEaseBounceIn::reverse() const { return reversedAs<CCEaseBounceOut>(); }

void CCEaseBounceOut::update(ccTime t) { updateInner(t == 0 || t == 1 ? t : bounceTime(t)); }

CCActionEase* CCEaseBounceOut::reverse() const { return reversedAs<CCEaseBounceIn>(); }

void CCEaseBounceInOut::update(ccTime t) {
    if (t == 0 || t == 1) {
        updateInner(t);
    } else if (t < 0.5) {
        // t = 0.25 gives (1 − B(0.5)) × 0.5; B(0.5) falls in the second parabola at about 0.766,
        // so the result is about 0.117.
        updateInner((1 - bounceTime(1 - t * 2)) * 0.5);
    } else {
        updateInner(bounceTime(t * 2 - 1) * 0.5 + 0.5);
    }
}
