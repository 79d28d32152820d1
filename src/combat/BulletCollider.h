// BulletCollider: a bullet's blast area — removes the bricks it covers (and steel, for bullets
// that break it).
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class Bullet;

class BulletCollider : public platform::Component {
public:
    platform::Ref<::Bullet> Bullet;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
};
