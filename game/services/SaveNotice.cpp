/*
 * Sets the notice once, in the component's first frame, so a later change in the store's hold does
 * not alter it.
 */
#include "game/services/SaveNotice.h"

#include "platform/object/Field.h"
#include "platform/object/GameObject.h"
#include "platform/store/Store.h"

namespace linefall {

void SaveNotice::Fields(lf::FieldVisitor& v) {
  v("notice", notice);
  v.State("Shown", notice && notice->ActiveSelf());
}

void SaveNotice::FirstFrame() {
  if (notice) notice->SetActive(lf::Store::Main().HeldElsewhere());
}

}  // namespace linefall
