// Reading content: scenes, templates and data assets from JSON, strictly. An unknown component
// or field, a value of the wrong type or a reference that names nothing stops the load with a
// message that names the file and the JSON pointer.
//
// An object entry:
//   { "name": "Ball", "tag": "Player", "layer": "Ball", "active": true,
//     "pos": [0, 3], "rot": 45, "scale": 0.5,            (local; scale: a number or [x, y(, z)])
//     "rect": { ...RectTransform fields... },            (an interface object instead of "pos")
//     "components": [ { "type": "SpriteRenderer", "sprite": "ball_default" }, ... ],
//                   ("type" and "enabled" are the entry's own: no component field bears them)
//     "children": [ ...object entries... ] }
// or a copy of a template with changes: { "template": "Star", "name": "Star1", "pos": [1, 2],
//     "components": [ entries change the template's component of that type, or add one ] }.
// References are "@path" from the scene's roots ("@Canvas/Top/Coin:Text" for a component);
// inside a template, from the template's root ("@." is the root itself).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Asset.h"
#include "platform/object/Field.h"

namespace lf {

// Registers the template, scene and data kinds on the database.
void RegisterContentKinds(AssetDatabase& db);

// Parses a content file within the content limits (JsonText.h), saying where it is malformed
// or over a limit; `where` names the file in the error, and is called only when there is one.
bool ReadJsonFile(const std::filesystem::path& file, const std::function<std::string()>& where,
                  Json& out, std::string& error);

// Loads every content file afresh and returns every error found, one line each. The database
// is left loading eagerly (Asset.h), so that what is named to be loaded later is checked too.
std::vector<std::string> CheckContent(AssetDatabase& db);

}  // namespace lf
