#pragma once
// Polynomial easing of an order n (6 by default): t^n, its mirror, and the
// in-out form joined at t = 0.5.

#include <cstdint>

#include "engine/actions/CCActionEase.h"

class CCEasePolynomial : public CCEaseCurve<CCEasePolynomial, CCActionEase> {
public:
    // Order 6.
    bool initWithAction(CCActionInterval* action);
    const char* className() const override { return "CCEasePolynomial"; }

    uint64_t polynomialOrder() const { return polynomialOrder_; }
    // An order of 0 is taken as 1 (the in-out form divides by it).
    void setPolynomialOrder(uint64_t order);
    bool initLike(const CCEasePolynomial& model, CCActionInterval* inner);

protected:
    // t^n in single precision.
    double power(double t) const;
    // A power p of a negative base turned to rise to 1: 1 − p for even n, 1 + p for odd.
    double mirrored(double p) const { return hasInflection_ ? p + 1 : 1 - p; }

    uint64_t polynomialOrder_ = 6;
    double intersetValue_ = 1.7817974090576172;  // 2 × 0.5^(1/n), in float
    bool hasInflection_ = false;                 // n is odd
};

class CCEasePolynomialIn : public CCEaseCurve<CCEasePolynomialIn, CCEasePolynomial> {
public:
    const char* className() const override { return "CCEasePolynomialIn"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

class CCEasePolynomialOut : public CCEaseCurve<CCEasePolynomialOut, CCEasePolynomial> {
public:
    const char* className() const override { return "CCEasePolynomialOut"; }
    void update(ccTime t) override;
    CCActionEase* reverse() const override;
};

class CCEasePolynomialInOut : public CCEaseCurve<CCEasePolynomialInOut, CCEasePolynomial> {
public:
    const char* className() const override { return "CCEasePolynomialInOut"; }
    void update(ccTime t) override;
};
