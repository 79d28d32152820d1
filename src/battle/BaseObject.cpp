/*
 * Switches the component's own object inactive instead of destroying it.
 */
#include "battle/BaseObject.h"

#include "platform/GameObject.h"

void BaseObject::Disable() { gameObject().SetActive(false); }
