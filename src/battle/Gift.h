// Gift: the battle's single gift object. Lives 20 s of game time from the moment it is shown;
// a second drop while it is shown moves and retypes it without restarting that time.
//
// Guarantees: each hidden-to-shown change cancels a pending UnActive and schedules a new one
// 20 s later; SetType shows ImgsGift[type] of the battle (when there is such an entry).
#pragma once

#include "platform/Component.h"

// The gift kinds. The integers are the game's own: IdGift, the boost panel's wins and the sprite
// index (ImgsGift[kind]) hold them.
enum class GiftKind : int { Life = 0, Star = 1, Fortify = 2, Gun = 3, Shield = 4, Freeze = 5, DestroyAll = 6 };

class Gift : public platform::Component {
public:
    static constexpr float kLifetime = 20.0f;

    // The kind, a GiftKind as its integer.
    int IdGift = 0;

    void SetType(int type);
    // The kind a drop draw d in 0..699 gives: 70, 105, 119, 49, 119, 119 and 119 chances in 700
    // for kinds 0..6.
    static int KindForDraw(int d);
    // Hides the gift (scheduled by the lifetime).
    void UnActive();
    void OnEnable() override;
};
