/*
 * Keeps the first copy's whole root object across scene loads and destroys later copies.
 */
#include "battle/Pool.h"

#include "platform/GameObject.h"
#include "platform/World.h"

void Pool::Start() {
    if (isCreate) {
        world().Destroy(&gameObject());
        return;
    }
    world().DontDestroyOnLoad(&gameObject().transform().Root().gameObject());
    isCreate = true;
}
