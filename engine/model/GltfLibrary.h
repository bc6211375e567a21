// The glTF library as this module uses it: images go through the engine's own decoder and encoder, files
// through the loader's checked callbacks. Include this instead of tiny_gltf.h.
#pragma once

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
