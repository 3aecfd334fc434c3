/*
 * Computes polynomial easing from a stored order. setPolynomialOrder derives the parity flag and
 * the in-out scale from the order. initLike first reinitialises to order 6 and then applies the
 * model's order, so both derived values follow it.
 */
#include "engine/actions/CCActionEasePolynomial.h"

#include <cmath>

bool CCEasePolynomial::initWithAction(CCActionInterval* action) {
    if (!CCActionEase::initWithAction(action)) return false;
    polynomialOrder_ = 6;
    hasInflection_ = false;
    intersetValue_ = 1.7817974090576172;
    return true;
}

void CCEasePolynomial::setPolynomialOrder(uint64_t order) {
    // With n = 2 the scale is 2 × 0.5^0.5 ≈ 1.414, so at t = 0.5 the in-out's first half gives
    // 0.707² = 0.5.
    polynomialOrder_ = order == 0 ? 1 : order;
    hasInflection_ = polynomialOrder_ % 2 == 1;
    intersetValue_ = 2 * std::pow(0.5f, 1.0f / static_cast<float>(polynomialOrder_));
}

bool CCEasePolynomial::initLike(const CCEasePolynomial& model, CCActionInterval* inner) {
    if (!initWithAction(inner)) return false;
    setPolynomialOrder(model.polynomialOrder_);
    return true;
}

double CCEasePolynomial::power(double t) const {
    return std::pow(static_cast<float>(t), static_cast<float>(polynomialOrder_));
}

void CCEasePolynomialIn::update(ccTime t) { updateInner(power(t)); }

CCActionEase* CCEasePolynomialIn::reverse() const { return reversedAs<CCEasePolynomialOut>(); }

// For n = 2 and t = 0.5, (−0.5)² = 0.25 gives 0.75; for n = 3, (−0.5)³ = −0.125 gives 0.875.
void CCEasePolynomialOut::update(ccTime t) { updateInner(mirrored(power(t - 1))); }

CCActionEase* CCEasePolynomialOut::reverse() const { return reversedAs<CCEasePolynomialIn>(); }

void CCEasePolynomialInOut::update(ccTime t) {
    if (t < 0.5) {
        updateInner(power(intersetValue_ * t));
    } else {
        // For n = 2 and t = 0.75, (−0.25 × 1.414)² = 0.125 gives 0.875, mirroring the first half
        // at t = 0.25.
        updateInner(mirrored(power((t - 1) * intersetValue_)));
    }
}
