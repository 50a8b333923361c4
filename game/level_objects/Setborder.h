// The level's visible frame: a row of tiles of the chosen background's line sprites along each
// edge of the board.
#pragma once

#include "platform/object/Behaviour.h"
#include "platform/object/Transform.h"
#include "platform/render/Sprite.h"

namespace linefall {

class Setborder final : public lf::Behaviour {
  LF_COMPONENT(Setborder)

 public:
  static constexpr float kTileScale = 3;

  lf::Ref<lf::Transform> left, right, up, down;
  float borderpos = 0;

  void SetBorder();
  // Places the frame for the screen as it is now, in place of the rows built before.
  void Refit();
  void Fields(lf::FieldVisitor& v) override;

 private:
  void FirstFrame() override { SetBorder(); }
  // One row of tiles under `holder`, along y (walls) or x (top and bottom).
  void BuildRow(lf::Transform& holder, const lf::Sprite* sprite, bool alongY, float start,
                float end, bool flipX, bool flipY, int order);
};

}  // namespace linefall
