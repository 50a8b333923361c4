/*
 * Owns the live objects and takes them through creation, activation, frame steps and removal.
 * Objects enter owned_, components that take frames enter frameList_, and creation moments wait
 * until the object is active in its hierarchy. Destroying only marks; RemoveDestroyed later runs
 * the last moments, unlinks and frees. BeginFrame has to come before the two run steps, which go
 * no further than the count it takes. Moments can call back into the world, so many loops here
 * work on snapshots, indices or Refs instead of plain iterators.
 */
#include "platform/object/World.h"

#include <algorithm>
#include <cassert>

#include "platform/object/Field.h"

namespace lf {

// ---- Copying
// -------------------------------------------------------------------------------------

GameObject& CopyTree(const GameObject& source, Transform* parent, const MakeObject& make,
                     CopyContext& context, ComponentPairs& pairs) {
  // The object is built around its transform, so this is made first. The loop below counts on the
  // transform being component 0 and only pairs it up instead of adding it again.
  auto transform =
      std::unique_ptr<Transform>(static_cast<Transform*>(source.transform().Fresh().release()));
  GameObject& copy = make(source.Name(), parent, std::move(transform));
  copy.Tag(source.Tag());
  copy.Layer(source.Layer());
  copy.SetActive(source.ActiveSelf());
  context.Add(&source, &copy);

  const auto& from = source.Components();
  for (std::size_t i = 0; i < from.size(); ++i) {
    const Component& original = *from[i];
    Component* made = nullptr;
    if (i == 0) {
      made = &copy.transform();
    } else {
      // The copy is not live yet, so adding runs nothing before its fields are set.
      made = &copy.AddComponent(original.Fresh());
      made->Enabled(original.Enabled());
    }
    context.Add(&original, made);
    pairs.emplace_back(&original, made);
  }
  for (Transform* child : source.transform().Children()) {
    CopyTree(child->gameObject(), &copy.transform(), make, context, pairs);
  }
  return copy;
}

// Run this after every tree of the batch is in the context; a reference to an object copied later
// could not be redirected before that. Fields serves both reading and writing, hence the
// const_cast on the source.
void CopyFieldsOf(const ComponentPairs& pairs, CopyContext& context) {
  for (const auto& pair : pairs) {
    CopyFields([o = const_cast<Component*>(pair.first)](FieldVisitor& v) { o->Fields(v); },
               [made = pair.second](FieldVisitor& v) { made->Fields(v); }, context);
  }
}

// ---- Prototype
// -----------------------------------------------------------------------------------

GameObject& Prototype::Create(std::string name, Transform* parent,
                              std::unique_ptr<Transform> transform) {
  // The null world leaves the object outside any lifecycle; it serves as a source for copies.
  auto object = std::make_unique<GameObject>(std::move(name), nullptr, std::move(transform));
  GameObject& o = *object;
  objects_.push_back(std::move(object));
  if (parent) {
    o.transform().Attach(parent);
  } else {
    roots_.push_back(&o);
  }
  return o;
}

// ---- World
// ---------------------------------------------------------------------------------------

MissingService::MissingService(std::string_view type)
    : std::logic_error("No " + std::string(type) + " is provided in this world") {}

World::World() = default;

// Both root lists are marked before the single removal, so scene and kept objects go in the same
// pass. The states_ are still whole while the last moments run, because members are freed only
// after this body.
World::~World() {
  // Everything goes as a destroyed object goes, deactivation moments included, so that what a
  // component registered outside the world is withdrawn before the component is freed.
  for (GameObject* root : sceneRoots_) MarkDestroying(*root);
  for (GameObject* root : keptRoots_) MarkDestroying(*root);
  RemoveDestroyed();
  services_.clear();  // and whatever a last moment provided
  // Objects a deactivation moment made are not part of any moment any more.
  for (auto& o : owned_) o->destroying_ = true;
  // Children and components go before what they may refer to.
  while (!owned_.empty()) owned_.pop_back();
}

GameObject& World::CreateObject(std::string name, Transform* parent,
                                std::unique_ptr<Transform> transform) {
  auto object = std::make_unique<GameObject>(std::move(name), this, std::move(transform));
  GameObject& o = *object;
  owned_.push_back(std::move(object));
  Changed();
  if (parent) {
    o.transform().Attach(parent);
    o.RefreshActiveInHierarchy(parent->gameObject().ActiveInHierarchy());
    // A child made under a doomed parent has to go with it; left unmarked, it would stay in owned_
    // with a parent_ pointing at a freed transform.
    if (parent->gameObject().Destroying()) o.destroying_ = true;
  } else {
    sceneRoots_.push_back(&o);
  }
  return o;
}

GameObject& World::Instantiate(const GameObject& source, Transform* parent) {
  return *InstantiateAll({const_cast<GameObject*>(&source)}, parent).front();
}

// Works in stages: build all trees, copy fields, link roots and set the world, register for
// frames, then awaken. No creation moment runs until every root is complete, so a moment may look
// at any other object of the batch.
std::vector<GameObject*> World::InstantiateAll(const std::vector<GameObject*>& sources,
                                               Transform* parent) {
  CopyContext context;
  ComponentPairs pairs;
  std::vector<GameObject*> roots;
  // Objects are linked raw while copying; the world learns of them once they are complete.
  MakeObject make = [&](std::string name, Transform* p,
                        std::unique_ptr<Transform> t) -> GameObject& {
    auto object = std::make_unique<GameObject>(std::move(name), nullptr, std::move(t));
    GameObject& o = *object;
    owned_.push_back(std::move(object));
    if (p) o.transform().Attach(p);
    return o;
  };
  roots.reserve(sources.size());
  for (GameObject* source : sources) {
    roots.push_back(&CopyTree(*source, parent, make, context, pairs));
  }
  CopyFieldsOf(pairs, context);
  Changed();

  for (GameObject* root : roots) {
    if (!parent) sceneRoots_.push_back(root);
    root->VisitTree(true, [this](const GameObject& o) {
      const_cast<GameObject&>(o).world_ = this;
      return true;
    });
    root->RefreshActiveInHierarchy(parent ? parent->gameObject().ActiveInHierarchy() : true);
    if (parent && parent->gameObject().Destroying()) MarkDestroying(*root);
  }
  // Registered in copy order before any moment runs, so components that a moment adds come after
  // these in frameList_.
  for (const auto& pair : pairs) Register(*pair.second);
  for (GameObject* root : roots) AwakenTree(*root);
  return roots;
}

// The slot is the component's index in frameList_, which lets removal clear the entry without a
// search.
void World::Register(Component& component) {
  if (!component.takesFrames_) return;
  component.frameSlot_ = frameList_.size();
  frameList_.push_back(&component);
}

void World::AwakenTree(GameObject& root) {
  // A snapshot of the active objects, because moments may change the tree while it is being
  // walked.
  std::vector<GameObject*> order;
  root.VisitTree(false, [&](const GameObject& o) {
    order.push_back(const_cast<GameObject*>(&o));
    return true;
  });
  for (GameObject* o : order) {
    // Moments may destroy or deactivate what comes later; each object is checked afresh.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      // Fetched by index, since a moment may add components and move the vector's storage. One
      // added that way has already been through ComponentAdded, and created_ and activated_ keep
      // its moments from running twice.
      Component& c = *o->components_[i];
      if (!o->ActiveInHierarchy() || o->Destroying()) break;
      if (c.destroying_) continue;
      if (!c.created_) {
        // Set before the call, so that nothing OnCreate triggers can run it again. A disabled
        // component is created too; only its activation waits.
        c.created_ = true;
        c.OnCreate();
      }
      Activate(c);
    }
  }
}

// May be called at any time: it does nothing unless the component is created, enabled, not yet
// activated and on a live active object. Enabling a component before its creation moment therefore
// just leaves the work to AwakenTree.
void World::Activate(Component& c) {
  if (c.activated_ || !c.enabled_ || c.destroying_ || !c.created_) return;
  GameObject& o = *c.gameObject_;
  if (!o.ActiveInHierarchy() || o.Destroying()) return;
  c.activated_ = true;
  Changed();
  c.OnActivate();
}

// Pairs with Activate through activated_, so each OnDeactivate answers one OnActivate. The
// listener hears of it before the component does.
void World::Deactivate(Component& c) {
  if (!c.activated_) return;
  c.activated_ = false;
  Changed();
  if (listener_) listener_->ComponentDeactivated(c);
  c.OnDeactivate();
}

// On an inactive object the component is only registered; AwakenTree creates it once the object
// becomes active.
void World::ComponentAdded(Component& c) {
  Changed();
  Register(c);
  GameObject& o = *c.gameObject_;
  if (!o.ActiveInHierarchy() || o.Destroying()) return;
  c.created_ = true;
  c.OnCreate();
  Activate(c);
}

void World::EnabledChanged(Component& c) {
  if (c.enabled_) {
    Activate(c);
  } else {
    Deactivate(c);
  }
}

void World::ActivationChanged(GameObject& object, bool wasActive) {
  if (object.ActiveInHierarchy() && !wasActive) {
    AwakenTree(object);
    return;
  }
  if (!object.ActiveInHierarchy() && wasActive) {
    // The tree is already inactive here, so the visit has to include inactive objects to reach it
    // at all.
    std::vector<GameObject*> order;
    object.VisitTree(true, [&](const GameObject& o) {
      order.push_back(const_cast<GameObject*>(&o));
      return true;
    });
    for (GameObject* o : order) {
      // An earlier OnDeactivate may have switched this object back on; its components then stay
      // active.
      if (o->ActiveInHierarchy()) continue;
      for (auto& c : o->components_) Deactivate(*c);
    }
  }
}

void World::ParentChanged(GameObject& object, Transform* oldParent) {
  Changed();
  Transform* parent = object.transform().Parent();
  // Without an old parent the object was a root, so it leaves its root list before anything else.
  if (!oldParent) std::erase(RootsOf(object), &object);
  // SetParent returns early when the parent is unchanged, so no parent now means that oldParent is
  // set.
  if (!parent) {
    GameObject& oldRoot = oldParent->Root().gameObject();
    (oldRoot.kept_ ? keptRoots_ : sceneRoots_).push_back(&object);
  }
  // Taken before the refresh, to tell whether the move itself switched the object on or off.
  bool was = object.ActiveInHierarchy();
  object.RefreshActiveInHierarchy(parent ? parent->gameObject().ActiveInHierarchy() : true);
  if (was != object.ActiveInHierarchy()) ActivationChanged(object, was);
}

std::vector<GameObject*>& World::RootsOf(const GameObject& object) {
  return object.kept_ ? keptRoots_ : sceneRoots_;
}

// Climbs to the root first, because whole trees are kept, not single children. Repeated calls do
// nothing.
void World::Keep(GameObject& object) {
  GameObject& root = object.transform().Root().gameObject();
  if (root.kept_) return;
  Changed();
  std::erase(sceneRoots_, &root);
  root.kept_ = true;
  keptRoots_.push_back(&root);
}

void World::Destroy(GameObject& object) {
  assert(object.world() == this);
  if (object.Destroying()) return;
  MarkDestroying(object);
}

// Marks the whole subtree at once, so a marked object never has a child left unmarked by this
// call.
void World::MarkDestroying(GameObject& object) {
  Changed();
  object.VisitTree(true, [](const GameObject& o) {
    const_cast<GameObject&>(o).destroying_ = true;
    return true;
  });
  anyDestroyed_ = true;
}

void World::Destroy(Component& component) {
  assert(component.TypeName() != Transform::kTypeName);
  // Keeps the component from entering doomedComponents_ twice; the second entry would point at
  // freed memory.
  if (component.destroying_) return;
  component.destroying_ = true;
  Changed();
  doomedComponents_.push_back(&component);
  anyDestroyed_ = true;
}

// Kept roots are not marked here, but anything in them already waiting for removal goes now as
// well.
void World::DestroyScene() {
  for (GameObject* root : sceneRoots_) MarkDestroying(*root);
  RemoveDestroyed();
}

void World::EndOfFrame() { RemoveDestroyed(); }

// Erases every match, since one component may provide several service types.
void World::Withdraw(const Component& component) {
  std::erase_if(services_, [&component](const auto& s) { return s.second.get() == &component; });
}

void World::RemoveDestroyed() {
  // Deactivation moments may destroy more; go on until nothing is left to remove.
  while (anyDestroyed_) {
    anyDestroyed_ = false;
    Changed();

    std::vector<Component*> doomed;
    // Swapped out so that a moment may call Destroy on another component without changing the list
    // being walked; that one waits for the next pass.
    doomed.swap(doomedComponents_);
    for (Component* c : doomed) {
      GameObject& o = *c->gameObject_;
      if (o.Destroying()) continue;  // goes with its object below
      Deactivate(*c);
      Withdraw(*c);
      if (listener_) listener_->ComponentRemoved(*c);
      // Cleared, not erased: erasing would shift the entries behind it and make their frameSlot_
      // wrong.
      if (c->takesFrames_) frameList_[c->frameSlot_] = nullptr;
      std::erase_if(o.components_, [c](const auto& p) { return p.get() == c; });
    }

    // Only the topmost marked objects are collected; visiting their trees reaches the rest, and
    // only they need unlinking from something that stays.
    std::vector<GameObject*> tops;
    for (auto& o : owned_) {
      if (!o->destroying_) continue;
      Transform* parent = o->transform().Parent();
      if (!parent || !parent->gameObject().destroying_) tops.push_back(o.get());
    }
    // All last moments run before the unlinking below, so they still see the tree in place.
    for (GameObject* top : tops) {
      top->VisitTree(true, [this](const GameObject& o) {
        for (auto& c : o.components_) {
          Deactivate(*c);
          Withdraw(*c);
          if (listener_) listener_->ComponentRemoved(*c);
          if (c->takesFrames_) frameList_[c->frameSlot_] = nullptr;
        }
        return true;
      });
    }
    for (GameObject* top : tops) {
      if (Transform* parent = top->transform().Parent()) {
        std::erase(parent->children_, &top->transform());
        top->transform().parent_ = nullptr;
      } else {
        std::erase(RootsOf(*top), top);
      }
    }
    std::erase_if(owned_, [](const auto& o) { return o->destroying_; });
  }

  // Closes the gaps in order and renumbers the slots: [A, null, B] becomes [A, B], and the slot of
  // B goes from 2 to 1.
  std::size_t live = 0;
  for (Component* c : frameList_) {
    if (!c) continue;
    c->frameSlot_ = live;
    frameList_[live++] = c;
  }
  frameList_.resize(live);
  // Keeps the frame's count within the shortened list.
  frameCount_ = std::min(frameCount_, live);
}

// Components registered during the frame lie beyond this count and wait for the next one.
void World::BeginFrame() { frameCount_ = frameList_.size(); }

void World::RunFirstFrames() {
  // Indexed because FirstFrame may add components and so grow the list. A component that is
  // inactive now keeps started_ false and gets its turn in a later frame.
  for (std::size_t i = 0; i < frameCount_ && i < frameList_.size(); ++i) {
    Component* c = frameList_[i];
    if (!c || c->started_ || !c->ActiveAndEnabled() || !c->activated_) continue;
    c->started_ = true;
    c->FirstFrame();
  }
}

void World::RunEveryFrame() {
  for (std::size_t i = 0; i < frameCount_ && i < frameList_.size(); ++i) {
    Component* c = frameList_[i];
    // Requires started_, so a component activated after RunFirstFrames does not run here before
    // its own first frame.
    if (!c || !c->started_ || !c->ActiveAndEnabled() || !c->activated_) continue;
    c->EveryFrame();
  }
}

void World::BroadcastAppPause(bool paused) {
  std::vector<Component*> targets;
  VisitAll([&](GameObject& o) {
    for (auto& c : o.components_) {
      if (c->activated_ && c->ActiveAndEnabled()) targets.push_back(c.get());
    }
  });
  // Held as Refs, so a target that an earlier handler destroyed can be skipped.
  std::vector<Ref<Component>> refs(targets.begin(), targets.end());
  for (auto& r : refs) {
    if (r) r->OnAppPause(paused);
  }
}

// Activity is tested just before each call, so one component's handler can switch off those after
// it. Components added meanwhile are not called.
void World::ForEachActiveComponent(GameObject& object,
                                   const std::function<void(Component&)>& call) {
  std::vector<Ref<Component>> refs;
  for (auto& c : object.components_) refs.emplace_back(c.get());
  for (auto& r : refs) {
    if (r && r->activated_ && r->ActiveAndEnabled()) call(*r);
  }
}

// The root lists are walked in place, so the visitor must not add, remove or reparent roots.
void World::VisitAll(const std::function<void(GameObject&)>& visit) const {
  for (const auto* roots : {&sceneRoots_, &keptRoots_}) {
    for (GameObject* root : *roots) {
      root->VisitTree(true, [&](const GameObject& o) {
        visit(const_cast<GameObject&>(o));
        return true;
      });
    }
  }
}

// "Canvas/WinPanel" splits into "Canvas" and "WinPanel". When a matching root lacks the rest, the
// search goes on to the next root of that name.
GameObject* World::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto* roots : {&sceneRoots_, &keptRoots_}) {
    for (GameObject* root : *roots) {
      if (root->Name() != first || root->Destroying()) continue;
      if (Transform* t = root->transform().Find(rest)) return &t->gameObject();
    }
  }
  return nullptr;
}

// Builds the path from the object upwards, putting each parent's name in front. With duplicate
// names, Find may return a different object for it.
std::string World::PathOf(const GameObject& object) {
  std::string path = object.Name();
  for (const Transform* t = object.transform().Parent(); t; t = t->Parent()) {
    path = t->gameObject().Name() + "/" + path;
  }
  return path;
}

}  // namespace lf
