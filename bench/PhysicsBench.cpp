// One frame of a well-drawn level: a 0.02 s physics step and one line cast per drawn segment
// against the obstacles (the drawing rule casts every segment every frame, nothing cached),
// through the engine and through bare Box2D with the same bodies, side by side.
//
// The world: 1,000 segments of 0.5 to 3 units over the 10.8 x 19.2 playfield on the "Line"
// layer, 40 boxes and circles on the "Obstacle" layer, and one dynamic ball, swept. Bare Box2D
// casts with b2World::RayCast and drops other categories in its callback, so it walks the boxes
// of every segment; it also finds fewer hits (hits/frame), as a cast that starts inside an
// obstacle reports nothing there, where the engine reports that obstacle.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/data/Project.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr int kSegments = 1000;
constexpr int kObstacles = 40;
constexpr float kWidth = 10.8f, kHeight = 19.2f;
constexpr float kBallRadius = 0.25f;
constexpr int kLineLayer = 8, kObstacleLayer = 9;
// The ball starts again from the top this often, so that every run sees it falling and bouncing.
constexpr int kFramesPerDrop = 250;

struct Segment {
  lf::Vector2 start, end;
  lf::Vector2 Middle() const { return (start + end) * 0.5f; }
  float Length() const { return (end - start).Magnitude(); }
  float Degrees() const { return std::atan2(end.y - start.y, end.x - start.x) * lf::kRad2Deg; }
};

struct Obstacle {
  lf::Vector2 position;
  float degrees;
  bool circle;
  float size;  // a circle's radius, a box's side
};

struct Level {
  std::vector<Segment> segments;
  std::vector<Obstacle> obstacles;
  lf::Vector2 ballStart;  // clear of everything, as a level's spawn point is
};

float DistanceToSegment(lf::Vector2 p, const Segment& s) {
  lf::Vector2 d = s.end - s.start, f = p - s.start;
  float t = lf::Clamp01((f.x * d.x + f.y * d.y) / (d.x * d.x + d.y * d.y));
  return (p - (s.start + d * t)).Magnitude();
}

// The highest point of the playfield with room for the ball.
lf::Vector2 FreeSpot(const Level& l) {
  constexpr float kRoom = kBallRadius + 0.1f;
  for (float y = kHeight - kRoom; y > 0; y -= 0.1f) {
    for (float x = kRoom; x < kWidth - kRoom; x += 0.1f) {
      lf::Vector2 p{x, y};
      bool clear = true;
      for (const Segment& s : l.segments) clear = clear && DistanceToSegment(p, s) > kRoom;
      for (const Obstacle& o : l.obstacles) {
        // A box's half diagonal bounds it whatever its turn.
        float reach = o.circle ? o.size : o.size * 0.7072f;
        clear = clear && (p - o.position).Magnitude() > reach + kRoom;
      }
      if (clear) return p;
    }
  }
  return {kWidth / 2, kHeight};
}

const Level& TheLevel() {
  static const Level level = [] {
    Level out;
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), turn(0, 6.2831853f);
    std::uniform_real_distribution<float> length(0.5f, 3), side(0.4f, 1.2f), radius(0.2f, 0.6f);
    for (int i = 0; i < kSegments; ++i) {
      lf::Vector2 a{x(random), y(random)};
      float angle = turn(random), l = length(random);
      out.segments.push_back({a, a + lf::Vector2{std::cos(angle), std::sin(angle)} * l});
    }
    for (int i = 0; i < kObstacles; ++i) {
      bool circle = i % 2 == 1;
      out.obstacles.push_back({{x(random), y(random)},
                               turn(random) * lf::kRad2Deg,
                               circle,
                               circle ? radius(random) : side(random)});
    }
    out.ballStart = FreeSpot(out);
    return out;
  }();
  return level;
}

// ---- Through the engine --------------------------------------------------------------------

void EngineFrame(benchmark::State& state) {
  lf::Log::Echo(false);
  lf::ProjectSettings::Current() = lf::ProjectSettings{};
  lf::ProjectSettings::Current().layers[kLineLayer] = "Line";
  lf::ProjectSettings::Current().layers[kObstacleLayer] = "Obstacle";
  const Level& level = TheLevel();
  {
    lf::World world;
    lf::Physics physics(world);
    for (const Segment& s : level.segments) {
      lf::GameObject& o = world.CreateObject("Line");
      o.Layer(kLineLayer);
      o.transform().Position(s.Middle());
      o.transform().Rotation(s.Degrees());
      o.transform().LocalScale({s.Length(), 1, 1});
      o.AddComponent<lf::EdgeCollider2D>();
    }
    for (const Obstacle& ob : level.obstacles) {
      lf::GameObject& o = world.CreateObject("Obstacle");
      o.Layer(kObstacleLayer);
      o.transform().Position(ob.position);
      o.transform().Rotation(ob.degrees);
      if (ob.circle) {
        o.AddComponent<lf::CircleCollider2D>().radius = ob.size;
      } else {
        o.AddComponent<lf::BoxCollider2D>().size = {ob.size, ob.size};
      }
    }
    lf::GameObject& ball = world.CreateObject("Ball");
    ball.transform().Position(level.ballStart);
    ball.AddComponent<lf::CircleCollider2D>().radius = kBallRadius;
    auto& body = ball.AddComponent<lf::Rigidbody2D>();
    body.collisionDetection = lf::CollisionDetectionMode2D::Continuous;

    const lf::LayerMask obstacles{1u << kObstacleLayer};
    int frame = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
      if (++frame % kFramesPerDrop == 0) {
        ball.transform().Position(level.ballStart);
        ball.transform().Rotation(0);
        body.Velocity({0, 0});
        body.AngularVelocity(0);
      }
      physics.Simulate(lf::Physics::kFixedStep);
      for (const Segment& s : level.segments) {
        hits += physics.Linecast(s.start, s.end, obstacles).has_value();
      }
    }
    state.counters["hits/frame"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
  }
  lf::Log::Echo(true);
}

// ---- Bare Box2D ------------------------------------------------------------------------------

constexpr std::uint16_t kLineBit = 1 << 0, kObstacleBit = 1 << 1, kBallBit = 1 << 2;

struct ClosestInCategory final : b2RayCastCallback {
  std::uint16_t category;
  b2Fixture* hit = nullptr;
  float fraction = 1;

  explicit ClosestInCategory(std::uint16_t c) : category(c) {}
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float at) override {
    if (!(f->GetFilterData().categoryBits & category)) return -1;  // ignore, go on
    hit = f;
    fraction = at;
    return at;
  }
};

b2Body* StaticBody(b2World& world, lf::Vector2 position, float degrees) {
  b2BodyDef def;
  def.position.Set(position.x, position.y);
  def.angle = degrees * lf::kDeg2Rad;
  return world.CreateBody(&def);
}

void AddFixture(b2Body* body, const b2Shape& shape, std::uint16_t category,
                std::uint16_t collidesWith) {
  b2FixtureDef def;
  def.shape = &shape;
  def.density = 1;
  def.friction = 0.4f;
  def.filter.categoryBits = category;
  def.filter.maskBits = collidesWith;
  body->CreateFixture(&def);
}

void BareFrame(benchmark::State& state) {
  const Level& level = TheLevel();
  b2World world({0, -9.81f});
  for (const Segment& s : level.segments) {
    b2EdgeShape edge;
    float half = s.Length() * 0.5f;
    edge.SetTwoSided({-half, 0}, {half, 0});
    AddFixture(StaticBody(world, s.Middle(), s.Degrees()), edge, kLineBit, kBallBit);
  }
  for (const Obstacle& ob : level.obstacles) {
    b2Body* body = StaticBody(world, ob.position, ob.degrees);
    if (ob.circle) {
      b2CircleShape circle;
      circle.m_radius = ob.size;
      AddFixture(body, circle, kObstacleBit, kBallBit);
    } else {
      b2PolygonShape box;
      box.SetAsBox(ob.size * 0.5f, ob.size * 0.5f);
      AddFixture(body, box, kObstacleBit, kBallBit);
    }
  }
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(level.ballStart.x, level.ballStart.y);
  def.bullet = true;
  def.angularDamping = 0.05f;
  b2Body* ball = world.CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = kBallRadius;
  AddFixture(ball, circle, kBallBit, kLineBit | kObstacleBit);
  b2MassData mass;
  ball->GetMassData(&mass);
  mass.I *= 1 / mass.mass;
  mass.mass = 1;
  ball->SetMassData(&mass);

  int frame = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    if (++frame % kFramesPerDrop == 0) {
      // As the engine does for a body moved by its transform.
      ball->SetTransform({level.ballStart.x, level.ballStart.y}, 0);
      ball->SetLinearVelocity({0, 0});
      ball->SetAngularVelocity(0);
      ball->SetAwake(true);
    }
    world.Step(static_cast<float>(lf::Physics::kFixedStep), lf::Physics::kVelocityIterations,
               lf::Physics::kPositionIterations);
    for (const Segment& s : level.segments) {
      ClosestInCategory cast(kObstacleBit);
      world.RayCast(&cast, {s.start.x, s.start.y}, {s.end.x, s.end.y});
      hits += cast.hit != nullptr;
    }
  }
  state.counters["hits/frame"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(EngineFrame)->Name("Physics/StepAnd1000Casts/Engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareFrame)->Name("Physics/StepAnd1000Casts/BareBox2D")->Unit(benchmark::kMicrosecond);
