/* The PNG decoder of stb_image (public domain or MIT), taken at build time from Debian's libstb-dev. Only its
   PNG part is built; the pictures it reads are the program's own resources. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#include "stb_image.h"
