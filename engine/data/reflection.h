#pragma once
// Everything a class needs to describe itself for scene files and to register itself:
// TypeBuilder, the setting types (plain values, enums, vectors, rotations, colours, lists,
// optional values, records, references, templates, data assets, events) and the registry.

#include "engine/data/data_asset.h"
#include "engine/data/event.h"
#include "engine/data/references.h"
#include "engine/data/setting_codec.h"
#include "engine/data/type_builder.h"
#include "engine/data/type_registry.h"
#include "engine/math/color.h"
