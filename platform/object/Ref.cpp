/*
 * Gives each object a fresh id and a shared cell, nulled on destruction so that Refs read none.
 */
#include "platform/object/Ref.h"

#include <atomic>

namespace lf {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : cell_(std::make_shared<Object*>(this)), id_(nextId++) {}

Object::~Object() { *cell_ = nullptr; }

}  // namespace lf
