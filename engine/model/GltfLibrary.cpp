// The one translation unit that compiles the header-only glTF library.
#define TINYGLTF_IMPLEMENTATION
#include "engine/model/GltfLibrary.h"
