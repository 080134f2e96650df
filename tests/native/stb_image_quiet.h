// Debian's stb_image (libstb-dev) without the warnings its code gives under
// the project's flags. Define STB_IMAGE_IMPLEMENTATION and the STBI_ONLY_*
// formats wanted before including this, in one file of each program.
#pragma once

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
