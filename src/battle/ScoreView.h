// ScoreView: the floating score label that pops up where an enemy was destroyed or a gift was
// taken. Taken from the object pool (template "ScorePrefab") and given SetInfor at once.
//
// Guarantees (game time throughout): each activation pops the label from scale 0 to
// DefaultScale in 0.3 s (out-back, overshoot 2) and hides it 1 s later; SetInfor stands it
// 0.1 above the given point and, from 0.7 s, raises it by 0.2 over 0.3 s.
// Assumes: a TextMesh on the same object.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class ScoreView : public platform::Component {
public:
    // The label's local scale as set with the template, remembered when it is created.
    platform::Vec3 DefaultScale{1, 1, 1};

    // Shows score at pos (a little above it), then lets it rise.
    void SetInfor(platform::Vec2 pos, int score);
    void Hide();

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kShowSeconds = 1.0f;
    static constexpr float kRiseDelay = 0.7f;
    static constexpr float kRiseSeconds = 0.3f;
};
