/*
 * Turns a probe's trigger callbacks into journal entries naming the other object, so "p" meeting
 * "Wall" writes "p.Enter:Wall".
 */
#include "support/EngineFixture.h"

#include "platform/Collider2D.h"
#include "platform/GameObject.h"

namespace testing_support {

void Probe::OnTriggerEnter2D(platform::Collider2D& other) { Note("Enter:" + other.gameObject().name); }
void Probe::OnTriggerExit2D(platform::Collider2D& other) { Note("Exit:" + other.gameObject().name); }

}  // namespace testing_support
