// The Ogg Vorbis decoder's code, for the web build, which has no system stb library to link.
#include <stb/stb_vorbis.h>
