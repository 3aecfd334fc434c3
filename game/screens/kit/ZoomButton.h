#pragma once
// ZoomButton: the button of every game screen and of the HUD. An image menu
// item that grows by its zoom factor (1.2 unless set) in 0.1 s while a finger
// rests on it and shrinks back in 0.1 s when the finger leaves or lifts. It may
// carry an upper label (its main text), a lower label and, on a level button,
// a row of three stars; all labels use the font "Moire".
//
// Per button: dontZoom keeps the scale fixed (information boards), blackMode
// tints the button grey while pressed, zoomScale sets the zoom factor (0 or
// below means unset and becomes 1.2 at the first press), hideUplabelDisabled
// hides the upper label and the stars while the button is disabled.

#include <array>
#include <cstdint>
#include <string>

#include "engine/nodes/CCMenuItemImage.h"

class CCLabelTTF;
class CCSprite;

// The tag of the button's zoom and shrink-back action.
inline constexpr int64_t ZoomButtonZoomTag = 0xC0C06102;

class ZoomButton : public CCMenuItemImage {
public:
    // A text button: the image with one centred white label of the text at the size.
    static ZoomButton* itemFromNormalImage(const std::string& image, const std::string& text, int fontSize,
                                           Object* target, Selector<Object*> selector);
    // A level button: the level number above three stars, yellow for the stars
    // earned (any count outside 1..3 shows three grey ones). The text is not used.
    static ZoomButton* itemFromNormalImage(const std::string& image, int index, int stars, const std::string& text,
                                           Object* target, Selector<Object*> selector);
    // A number over a smaller text.
    static ZoomButton* itemFromNormalImage(const std::string& image, int number, const std::string& text,
                                           Object* target, Selector<Object*> selector);
    // A plain button of the image, without labels (the selected image, when
    // given, shows while pressed instead of the zoom).
    static ZoomButton* itemWithNormalImage(const std::string& normal, const std::string& selected, Object* target,
                                           Selector<Object*> selector);

    const char* className() const override { return "ZoomButton"; }

    bool init() override;
    bool initFromNormalImage(const std::string& image, const std::string& text, int fontSize, Object* target,
                             Selector<Object*> selector);
    bool initFromNormalImage(const std::string& image, int index, int stars, const std::string& text,
                             Object* target, Selector<Object*> selector);
    bool initFromNormalImage(const std::string& image, int number, const std::string& text, Object* target,
                             Selector<Object*> selector);

    void selected() override;
    void unselected() override;
    void setIsEnabled(bool enabled) override;

    // The labels are the button's children; these only point at them (the
    // setters neither retain nor add the label).
    CCLabelTTF* uplabel() const { return uplabel_; }
    void setUplabel(CCLabelTTF* label) { uplabel_ = label; }
    CCLabelTTF* downlabel() const { return downlabel_; }
    void setDownlabel(CCLabelTTF* label) { downlabel_ = label; }
    bool dontZoom() const { return dontZoom_; }
    void setDontZoom(bool dontZoom) { dontZoom_ = dontZoom; }
    bool hideUplabelDisabled() const { return hideUplabelDisabled_; }
    void setHideUplabelDisabled(bool hide) { hideUplabelDisabled_ = hide; }
    bool blackMode() const { return blackMode_; }
    void setBlackMode(bool blackMode) { blackMode_ = blackMode; }
    float zoomScale() const { return zoomScale_; }
    void setZoomScale(float zoomScale) { zoomScale_ = zoomScale; }

private:
    // Initialises the image item with the image alone and the target's operation.
    bool initWithImage(const std::string& image, Object* target, Selector<Object*> selector);
    // A white "Moire" label at a fraction of the button's size, above the image.
    CCLabelTTF* addLabel(const std::string& text, double fontSize, double xFraction, double yFraction);
    void startScaleTo(float scale);

    // The initialisers bypass init(), so the rest scale starts here too:
    // a release before any press must not shrink the button to nothing.
    float originalScale_ = 1.0f;
    CCLabelTTF* uplabel_ = nullptr;
    CCLabelTTF* downlabel_ = nullptr;
    bool dontZoom_ = false;
    bool hideUplabelDisabled_ = false;
    bool blackMode_ = false;
    std::array<CCSprite*, 3> stars_{};
    float zoomScale_ = 0;
};
