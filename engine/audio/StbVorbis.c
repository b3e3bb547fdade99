/* The one translation unit that holds stb_vorbis's decoder. */
#include <stb_vorbis.h>
