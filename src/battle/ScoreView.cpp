// The floating score label's timings, all on game time: pop-in 0.3 s, rise from 0.7 s to
// 1.0 s, hidden at 1.0 s.
//
// A pooled label is reused while tweens of its last showing may still be due (the rise ends
// on the same frame as the hide, give or take a frame), so every activation kills the tweens
// and the pending hide of the previous one before starting its own.
#include "battle/ScoreView.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"
#include "platform/render/TextMesh.h"

void ScoreView::Awake() { DefaultScale = transform().LocalScale(); }

void ScoreView::Start() {
    if (auto* mesh = gameObject().GetComponent<platform::TextMesh>()) mesh->sortingOrder = 3;
}

void ScoreView::OnEnable() {
    auto& tweens = world().Tweens();
    tweens.KillAll(gameObject());
    CancelInvoke("Hide");
    transform().SetLocalScale({0, 0, 0});
    tweens.Scale(gameObject(), DefaultScale, kPopSeconds).SetEase(platform::Ease::OutBack, 2);
    Invoke("Hide", kShowSeconds, [this] { Hide(); });
}

void ScoreView::SetInfor(platform::Vec2 pos, int score) {
    if (auto* mesh = gameObject().GetComponent<platform::TextMesh>()) mesh->text = std::to_string(score);
    float y = pos.y + 0.1f;
    transform().SetPosition({pos.x, y, 0});
    world().Tweens().MoveY(gameObject(), y + 0.2f, kRiseSeconds).SetDelay(kRiseDelay);
}

void ScoreView::Hide() { gameObject().SetActive(false); }
